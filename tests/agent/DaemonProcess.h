#pragma once

#include "support/BackgroundProgram.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The built daemon, run on a socket of the test's choosing with the environment
// current at start (HOME from TempHome).
class DaemonProcess {
public:
    explicit DaemonProcess(QString socketPath) : m_socketPath(std::move(socketPath)) {}

    // Starts it and waits until it logs that it listens (false: it did not).
    bool start(const QStringList& extraArguments = {});
    // Waits for the process to end by itself; its exit code, or -1.
    int waitForExit() { return m_program ? m_program->waitForExit() : -1; }
    void stop()
    {
        if (m_program)
            m_program->stop();
    }

    void signal(int signalNumber)
    {
        if (m_program)
            m_program->signal(signalNumber);
    }

    QString socketPath() const { return m_socketPath; }
    // Its output so far.
    QByteArray output() { return m_program ? m_program->output() : QByteArray(); }
    // Waits until the output holds `text`.
    bool waitForOutput(const QByteArray& text) { return m_program && m_program->waitForOutput(text); }

private:
    QString m_socketPath;
    std::unique_ptr<BackgroundProgram> m_program;
};
