/*
 * Locates built programs and data below the folders of TreeFolders, and runs one program to its
 * end with the given input. A start failure or timeout returns the untouched Run: exit code -1,
 * not finished, no output.
 */
#include "support/BuiltProgram.h"

#include "support/TreeFolders.h"

#include <QProcess>

namespace BuiltProgram {

QString path(const QString& name) { return QString::fromUtf8(TreeFolders::programs) + u'/' + name; }

QString helper(const char* name) { return path(QStringLiteral("test-helpers/") + QLatin1String(name)); }

QString shareDir() { return QString::fromUtf8(TreeFolders::share); }

Run run(const QString& name, const QStringList& arguments, const QByteArray& standardInput,
        const QProcessEnvironment& environment, std::chrono::milliseconds timeout)
{
    Run result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path(name), arguments);
    if (!process.waitForStarted(static_cast<int>(timeout.count())))
        return result;
    process.write(standardInput);
    // Gives the child end of file; one that reads its input to the end would otherwise wait until
    // the timeout.
    process.closeWriteChannel();
    // The timeout counts afresh here, so 20000 ms allows up to about 40 s with the start.
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

}  // namespace BuiltProgram
