#include "platform/XdgUrlOpener.h"

#include <QProcess>

#include <memory>

XdgUrlOpener::XdgUrlOpener(QString program, Scheduler& scheduler, std::chrono::milliseconds patience)
    : m_program(std::move(program)), m_scheduler(scheduler), m_patience(patience)
{
}

QStringList XdgUrlOpener::arguments(const QUrl& url)
{
    return {QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded))};
}

void XdgUrlOpener::open(const QUrl& url, Completion done)
{
    auto* process = new QProcess;
    process->setProgram(m_program);
    process->setArguments(arguments(url));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    // Answered once: by the exit, by a failed start, or by the patience running out.
    auto answer = std::make_shared<Completion>(std::move(done));
    auto reply = [answer](bool opened) {
        if (const Completion completion = std::exchange(*answer, {}))
            completion(opened);
    };
    const Scheduler::TimerId timer = m_scheduler.singleShot(m_patience, [reply] { reply(true); });
    Scheduler* scheduler = &m_scheduler;
    QObject::connect(process, &QProcess::finished, process, [process, reply, scheduler, timer](int code, QProcess::ExitStatus status) {
        scheduler->cancel(timer);
        reply(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, reply, scheduler, timer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        scheduler->cancel(timer);
        reply(false);
        process->deleteLater();
    });
    process->start();
}
