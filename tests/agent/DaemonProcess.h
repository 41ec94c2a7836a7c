#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The built daemon, run on a socket of the test's choosing with the current
// environment (HOME from TempHome).
class DaemonProcess {
public:
    explicit DaemonProcess(QString socketPath) : m_socketPath(std::move(socketPath)) {}
    ~DaemonProcess();

    // Starts it and waits until it logs that it listens (false: it did not).
    bool start(const QStringList& extraArguments = {});
    // Waits for the process to end by itself; its exit code, or -1.
    int waitForExit();
    void stop();

    QString socketPath() const { return m_socketPath; }
    // Standard output so far.
    QByteArray output();
    // Waits until standard output holds `text`.
    bool waitForOutput(const QByteArray& text);

private:
    QString m_socketPath;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};
