#include "foundation/SystemProcessRunner.h"

#include <QProcess>

ProcessRunner::Result SystemProcessRunner::run(const Request& request)
{
    Result result;
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (request.environment)
        process.setProcessEnvironment(*request.environment);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(static_cast<int>(request.timeout.count()))) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (!request.standardInput.isEmpty())
        process.write(request.standardInput);
    process.closeWriteChannel();
    if (!process.waitForFinished(static_cast<int>(request.timeout.count()))) {
        result.timedOut = true;
        result.error = QStringLiteral("timed out after %1 ms").arg(request.timeout.count());
        process.kill();
        process.waitForFinished(1000);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    result.crashed = !result.timedOut && process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    if (result.crashed)
        result.error = process.errorString();
    return result;
}

ProcessRunner& ProcessRunner::system()
{
    static SystemProcessRunner runner;
    return runner;
}
