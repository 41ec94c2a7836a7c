#pragma once

#include "support/BackgroundProgram.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// A user's desktop for the whole application on the X display: a temporary home, the
// standalone simulated keyboard, a runtime folder of its own, a cloud service on a
// loopback port that nothing serves, and stand-ins for the desktop's opener, settings
// programs (which answer nothing) and service manager in the path, so that no click
// reaches the machine's own session.
// The service manager's stand-in records each call (serviceCalls()) and acts as the
// service manager would: enabling or starting the agent's unit runs the unit's
// program as the unit says, and returns once it serves its socket; disabling or
// stopping it ends the program. Whatever it still runs ends with the session.
class DesktopSession {
public:
    // `inert`: the service manager's stand-in records the calls and runs nothing;
    // `unreachable`: it records them and fails each as systemctl does on a desktop
    // without a user instance of systemd.
    enum class ServiceManager { acting, inert, unreachable };
    explicit DesktopSession(ServiceManager serviceManager = ServiceManager::acting);
    // Another service manager's stand-in than the one made with, from now on.
    void setServiceManager(ServiceManager serviceManager);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Sets the home up and starts the keyboard; false when it does not listen.
    bool start();
    // What the application runs with.
    QProcessEnvironment environment() const;
    // A variable the application runs with besides those of the session.
    void setVariable(const QString& name, const QString& value) { m_variables.insert(name, value); }

    // One run of a program of the project in the session, to its end; the test's
    // own events go on meanwhile (a stub service in the test answers it).
    struct Run {
        QByteArray log;  // standard output and error, as they came
        QProcess::ExitStatus exitStatus = QProcess::CrashExit;
        int exitCode = -1;
    };
    Run run(const QString& program, const QStringList& arguments = {},
            std::chrono::milliseconds timeout = std::chrono::minutes(3)) const;

    // The lines of a log that tell of a fault: a sanitizer's report, a warning or an
    // error from Qt or QML (but for Qt's own), a fault a road or a journey found.
    static QStringList faultsIn(const QByteArray& log);

    // The simulated keyboard's record of the command frames it received, one line
    // "AA BB ... CC DD" each, oldest first.
    QByteArrayList keyboardFrames() const;
    // Runs a command of the simulated keyboard (`lever 1`, `picture 0 12`, ...).
    bool keyboardCommand(const QStringList& arguments) const;
    // The calls of the service manager's stand-in so far, one argument list each.
    QStringList serviceCalls() const;
    // What the programs the stand-in ran wrote (the unit's log).
    QByteArray serviceLog() const;

    TempHome home;
    const QString keyboardSocket = home.file(QStringLiteral("kb.sock"));
    const QString agentSocket = home.file(QStringLiteral("agent.sock"));
    const QString runtimeDir = home.file(QStringLiteral("run"));

private:
    void stopServices();
    void writeServiceManager() const;

    ServiceManager m_serviceManager;
    QProcessEnvironment m_variables;

    BackgroundProgram m_keyboard{QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket}};
};
