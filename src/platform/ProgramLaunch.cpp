#include "platform/ProgramLaunch.h"

#include <QProcess>

#include <memory>
#include <utility>

namespace ProgramLaunch {

namespace {

// Answered once: by the exit, by a failed start, or by the patience running out.
// Once answered it no longer touches the scheduler, so a program left running may
// end after the scheduler has gone.
struct Answer {
    std::function<void(bool)> done;
    Scheduler* scheduler;
    Scheduler::TimerId patience = 0;

    void give(bool started, bool byPatience)
    {
        if (!done)
            return;
        if (!byPatience)
            scheduler->cancel(patience);
        std::exchange(done, {})(started);
    }
};

}  // namespace

QPointer<QProcess> start(const QString& program, const QStringList& arguments, Scheduler& scheduler,
           std::chrono::milliseconds patience, std::function<void(bool started)> done)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    auto answer = std::make_shared<Answer>(Answer{std::move(done), &scheduler});
    answer->patience = scheduler.singleShot(patience, [answer] { answer->give(true, true); });
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer->give(status == QProcess::NormalExit && code == 0, false);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        answer->give(false, false);
        process->deleteLater();
    });
    process->start();
    return process;
}

}  // namespace ProgramLaunch
