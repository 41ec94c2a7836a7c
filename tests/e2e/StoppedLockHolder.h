#pragma once

#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <csignal>

// Another process that takes the lock (flock) of `path` and stops itself (SIGSTOP)
// holding it, as a program stopped in the middle of a save; resumed, it lets go and
// ends. Ended with the object.
class StoppedLockHolder {
public:
    explicit StoppedLockHolder(const QString& path)
    {
        m_process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 9>>\"$0\" && flock 9 && kill -STOP $$"), path});
    }
    ~StoppedLockHolder()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_process.waitForFinished(10000);
    }
    StoppedLockHolder(const StoppedLockHolder&) = delete;
    StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

    qint64 processId() const { return m_process.processId(); }
    // Waits until it holds the lock, stopped.
    bool stopped()
    {
        return waitUntil([&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
            return m_process.state() == QProcess::Running && stat.open(QIODevice::ReadOnly)
                   && stat.readAll().split(')').value(1).trimmed().startsWith('T');
        });
    }
    void resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }
    // Waits until it has ended by itself.
    bool ended()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(20000);
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};
