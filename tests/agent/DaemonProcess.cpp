#include "DaemonProcess.h"

#include "support/BuiltProgram.h"

#include <QElapsedTimer>

namespace {
constexpr int kWaitMs = 20000;
}

DaemonProcess::~DaemonProcess() { stop(); }

bool DaemonProcess::start(const QStringList& extraArguments)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(BuiltProgram::path(QStringLiteral("qivletconfig-agent")),
                     QStringList{QStringLiteral("--socket"), m_socketPath} + extraArguments);
    if (!m_process->waitForStarted(kWaitMs))
        return false;
    return waitForOutput("] 监听 Unix socket: ");
}

QByteArray DaemonProcess::output()
{
    if (m_process)
        m_output += m_process->readAllStandardOutput();
    return m_output;
}

bool DaemonProcess::waitForOutput(const QByteArray& text)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!output().contains(text)) {
        if (!m_process || m_process->state() == QProcess::NotRunning || elapsed.elapsed() > kWaitMs)
            return output().contains(text);
        m_process->waitForReadyRead(200);
    }
    return true;
}

int DaemonProcess::waitForExit()
{
    if (!m_process)
        return -1;
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(kWaitMs))
        return -1;
    output();
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

void DaemonProcess::stop()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(kWaitMs)) {
        m_process->kill();
        m_process->waitForFinished();
    }
    output();
}
