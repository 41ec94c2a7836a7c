/*
 * Runs external programs through QProcess in three ways: run() blocks until the end, start()
 * answers later through a callback, and startDetached() lets the program go. All three share
 * prepare(). In start(), the started, errorOccurred and finished signals and a scheduler timer
 * work on one shared Run record, and the paths that end a run meet in the finish lambda, which
 * answers at most once. It needs an event loop on the calling thread.
 */
#include "foundation/SystemProcessRunner.h"

#include "foundation/Scheduler.h"

#include <QPointer>
#include <QProcess>

#include <memory>

namespace {

void prepare(QProcess& process, const ProcessRunner::Request& request)
{
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    // Without an environment in the request, the child inherits that of this process.
    if (request.environment)
        process.setProcessEnvironment(*request.environment);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
}

QString timedOutError(std::chrono::milliseconds timeout)
{
    return QStringLiteral("timed out after %1 ms").arg(timeout.count());
}

}  // namespace

ProcessRunner::Result SystemProcessRunner::run(const Request& request)
{
    Result result;
    QProcess process;
    prepare(process, request);
    process.start(QIODevice::ReadWrite);
    // The time-out counts anew for each stage: with 5000 ms, the start may take up to 5000 ms and
    // the run after it another 5000 ms.
    if (!process.waitForStarted(static_cast<int>(request.timeout.count()))) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (!request.standardInput.isEmpty())
        process.write(request.standardInput);
    // Closing the channel gives the child an end of file; a program that reads its input to the
    // end would otherwise wait until the time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(static_cast<int>(request.timeout.count()))) {
        result.timedOut = true;
        result.error = timedOutError(request.timeout);
        process.kill();
        // kill() only sends the signal; this short wait lets the process end, so that its last
        // output and its exit state can be read below.
        process.waitForFinished(1000);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    // A killed process also ends as CrashExit, so a run that timed out is kept from counting as a
    // crash.
    result.crashed = !result.timedOut && process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    if (result.crashed)
        result.error = process.errorString();
    return result;
}

void SystemProcessRunner::start(const Request& request, QObject* context, Completion done)
{
    // The process belongs to no one: a caller that goes does not kill its run (the
    // time-out still ends it), it only no longer hears of it.
    auto* process = new QProcess;
    prepare(*process, request);
    Scheduler& scheduler = m_scheduler ? *m_scheduler : Scheduler::standard();
    struct Run {
        Result result;
        Scheduler::TimerId timer = 0;
        bool starting = true;
        bool finished = false;
    };
    auto run = std::make_shared<Run>();
    const QPointer<QObject> receiver(context);
    // The QPointer is null both when no context was given and when it has since been deleted. This
    // flag tells the two apart: without a context the answer is still given, with a deleted one it
    // is dropped.
    const bool wantsAnswer = context != nullptr;
    // Copied into several connections, but all the copies share `run`, so the finished flag holds
    // for all of them.
    auto finish = [process, run, receiver, wantsAnswer, done, &scheduler] {
        if (run->finished)
            return;
        run->finished = true;
        scheduler.cancel(run->timer);
        run->result.standardOutput = process->readAllStandardOutput();
        run->result.standardError = process->readAllStandardError();
        // Runs inside one of the process's own signals, where deleting it at once would pull the
        // object from under its caller.
        process->deleteLater();
        if (done && (!wantsAnswer || receiver))
            done(run->result);
    };
    QObject::connect(process, &QProcess::started, process, [process, run, input = request.standardInput] {
        run->result.started = true;
        if (!input.isEmpty())
            process->write(input);
        process->closeWriteChannel();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, run, finish](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // the other errors end in finished()
        run->result.error = process->errorString();
        // A start that fails within process->start() is answered through the event loop, so `done`
        // is never called before start() has returned to its caller.
        if (run->starting)  // said inside start(): the answer comes later all the same
            QMetaObject::invokeMethod(process, finish, Qt::QueuedConnection);
        else
            finish();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, run, finish](int exitCode, QProcess::ExitStatus status) {
                         run->result.exitCode = exitCode;
                         run->result.crashed = !run->result.timedOut && status == QProcess::CrashExit;
                         if (run->result.crashed)
                             run->result.error = process->errorString();
                         finish();
                     });
    // The timer is set before the process starts, so that run->timer is already known if the start
    // fails at once and finish() cancels it.
    const QPointer<QProcess> guard(process);
    run->timer = scheduler.singleShot(request.timeout, [guard, run, timeout = request.timeout] {
        if (!guard || run->finished)
            return;
        run->result.timedOut = true;
        run->result.error = timedOutError(timeout);
        guard->kill();  // finished() follows
    });
    process->start(QIODevice::ReadWrite);
    run->starting = false;
}

bool SystemProcessRunner::startDetached(const Request& request)
{
    // The local object may go at the end of this function, as a detached child does not depend on
    // it. The request's standard input and time-out are not used here.
    QProcess process;
    prepare(process, request);
    return process.startDetached();
}

ProcessRunner& ProcessRunner::system()
{
    static SystemProcessRunner runner;
    return runner;
}
