/*
 * Runs the agent program on the test's socket and reports whether its listening line was logged.
 */
#include "DaemonProcess.h"

bool DaemonProcess::start(const QStringList& extraArguments)
{
    m_program = std::make_unique<BackgroundProgram>(QStringLiteral("qivletconfig-agent"),
                                                    QStringList{QStringLiteral("--socket"), m_socketPath} + extraArguments);
    // The leading "] " ends the time stamp: the refusal "已有 Agent 在监听 Unix socket: " holds the
    // same words after it, but must not count as a start.
    return m_program->start("] 监听 Unix socket: ");
}
