#pragma once

#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <csignal>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

// Another process that takes the lock (flock) of `path` and stops itself (SIGSTOP)
// holding it, as a program stopped in the middle of a save; resumed, it lets go and
// ends. Ended with the object.
//
// It runs in a session of its own. A stopped member of the tests' own process group
// would be hung up and resumed by the kernel (SIGHUP, then SIGCONT) once that group is
// orphaned, as when the shell that started the tests in the background leaves first:
// it would die and let go of the lock in the middle of a test. It dies with the test.
class StoppedLockHolder {
public:
    explicit StoppedLockHolder(const QString& path)
    {
        m_process.setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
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
    // How it ended, for a failure's message.
    std::string howItEnded() const
    {
        if (m_process.state() != QProcess::NotRunning)
            return "it still runs";
        return (m_process.exitStatus() == QProcess::CrashExit ? "it was killed by signal " : "it exited with code ")
               + std::to_string(m_process.exitCode());
    }

private:
    QProcess m_process;
};
