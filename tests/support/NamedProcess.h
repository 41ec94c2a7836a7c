#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

// A shell started under a name of the test's choosing (a link of that name in
// `folder` to /bin/sh: the system then names the process so), running `script`.
// Its input is a pipe held here: a script that reads it ("read line") waits
// until end(). Killed when the object goes.
class NamedProcess {
public:
    NamedProcess(const QString& folder, const QString& name, const QString& script = QStringLiteral("read line"),
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~NamedProcess();
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    bool started() const { return m_started; }
    qint64 pid() const { return m_pid; }
    // The path it was started by (a shell of that name).
    QString program() const { return m_program; }
    // Closes its input: a script waiting on it goes on.
    void end();
    // SIGKILL.
    void kill();
    // Until it has ended; false if it does not within 20 s.
    bool waitForExit();

private:
    QString m_program;
    std::unique_ptr<QProcess> m_process;
    qint64 m_pid = 0;
    bool m_started = false;
};
