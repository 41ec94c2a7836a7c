#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

// A built program that runs beside the test (the daemon, the standalone
// simulated keyboard), with the current environment (HOME from TempHome)
// unless one is given. Stopped when the object goes.
class BackgroundProgram {
public:
    BackgroundProgram(QString name, QStringList arguments,
                      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // Starts it and, when `readyText` is given, waits until its output holds it.
    bool start(const QByteArray& readyText = {});
    // Waits for the process to end by itself; its exit code, or -1.
    int waitForExit();
    void stop();
    // Sends `signalNumber` to the running program.
    void signal(int signalNumber);
    bool running() const;
    // Its process while it runs, else 0.
    qint64 processId() const { return m_process ? m_process->processId() : 0; }

    // Standard output and standard error so far, as they came.
    QByteArray output();
    // Waits (at most 20 s) until the output holds `text`.
    bool waitForOutput(const QByteArray& text);
    // How often `text` occurs in the output so far.
    int count(const QByteArray& text);

private:
    QString m_name;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};
