/*
 * Runs the shell through a symbolic link and waits in the constructor until it is up, so started()
 * and pid() are settled before a test asks. Waits are bounded at 20 seconds.
 */
#include "support/NamedProcess.h"

#include <QDir>
#include <QFile>

NamedProcess::NamedProcess(const QString& folder, const QString& name, const QString& script,
                           const QProcessEnvironment& environment)
    : m_program(QDir(folder).filePath(name)), m_process(std::make_unique<QProcess>())
{
    // A file already there under that name is used as it is, so several processes can share one
    // link.
    if (!QFile::exists(m_program))
        QFile::link(QStringLiteral("/bin/sh"), m_program);
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(m_program, {QStringLiteral("-c"), script});
    m_started = m_process->waitForStarted(20000);
    m_pid = m_started ? m_process->processId() : 0;
}

NamedProcess::~NamedProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(20000);
    }
}

void NamedProcess::end() { m_process->closeWriteChannel(); }

void NamedProcess::kill() { m_process->kill(); }

bool NamedProcess::waitForExit()
{
    // The state is asked first because waitForFinished() returns false for a process that has
    // already ended.
    return m_process->state() == QProcess::NotRunning || m_process->waitForFinished(20000);
}
