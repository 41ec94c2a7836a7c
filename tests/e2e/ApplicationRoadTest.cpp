// The application as a new user meets it, on the X display under the sanitizers:
// a temporary home, the simulated keyboard and the daemon as programs of their
// own. The road (tests/e2e/road) walks every place and control; the built
// QivletConfig starts and quits. Either fails on a crash, a sanitizer report, a
// Qt or QML warning in its log, or a fault the road reports.
#include "support/BackgroundProgram.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

// Lines that Qt 6.4 prints by itself, whatever the application does; each with its reason.
const QList<QLatin1String> kQtOwnWarnings = {
    // Qt Multimedia's sound backend, once per process, on a machine without a sound
    // server (the test machines have none); the application's audio waits for one.
    QLatin1String("PulseAudioService: pa_context_connect() failed"),
};

struct Session {
    TempHome home;
    QString keyboardSocket = home.file(QStringLiteral("kb.sock"));
    QString agentSocket = home.file(QStringLiteral("agent.sock"));
    BackgroundProgram keyboard{QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket}};
    std::unique_ptr<BackgroundProgram> daemon;

    // What the application runs with: the simulated keyboard, the daemon's socket, a
    // runtime folder of its own, a cloud service on loopback, and stand-ins for the desktop's service manager and
    // opener, so that no click reaches the machine's own session.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QIVLET_KEYBOARD"), QStringLiteral("simulator:") + keyboardSocket);
        env.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), agentSocket);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.file(QStringLiteral("run")));
        // The cloud service at a loopback port nothing serves: no click reaches the network.
        env.insert(QStringLiteral("NIMBO_TYPELESS_API_BASE"), QStringLiteral("http://127.0.0.1:9/prod-api"));
        env.insert(QStringLiteral("PATH"), home.file(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("qt.%{type}: %{if-category}%{category}: %{endif}%{message}"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        return env;
    }

    bool start()
    {
        QDir().mkpath(home.file(QStringLiteral("run")));
        QFile::setPermissions(home.file(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* tool : {"systemctl", "xdg-open"}) {
            const QString path = home.file(QStringLiteral("bin/") + QLatin1String(tool));
            home.write(QStringLiteral("bin/") + QLatin1String(tool), "#!/bin/sh\nexit 0\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (!keyboard.start("listening on"))
            return false;
        QProcessEnvironment daemonEnvironment = environment();
        daemon = std::make_unique<BackgroundProgram>(QStringLiteral("qivletconfig-agent"),
                                                     QStringList{QStringLiteral("--socket"), agentSocket}, daemonEnvironment);
        return daemon->start("] 监听 Unix socket: ");
    }
};

// The lines of a log that tell of a fault: a sanitizer's report, a warning or error
// from Qt or QML (but for Qt's own), a fault the road found.
QStringList faultsIn(const QByteArray& log)
{
    static const QRegularExpression fault(QStringLiteral(
        "^(qt\\.(warning|critical|fatal): |road: .* FAIL \\[|.*(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error: ))"));
    QStringList faults;
    for (const QString& line : QString::fromUtf8(log).split(QLatin1Char('\n'))) {
        if (!fault.match(line).hasMatch())
            continue;
        const bool qtOwn = std::any_of(kQtOwnWarnings.begin(), kQtOwnWarnings.end(),
                                       [&](QLatin1String own) { return line.contains(own); });
        if (!qtOwn)
            faults.append(line);
    }
    return faults;
}

// Runs the program to its end (at most `timeout`); its whole output.
QByteArray runToEnd(QProcess& process, int timeoutMs)
{
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAll();
}

// Runs the road in a fresh session, the variables given added to its environment,
// and checks what it found.
void walkTheRoad(const QList<QPair<QString, QString>>& variables = {})
{
    Session session;
    ASSERT_TRUE(session.start()) << session.keyboard.output().constData()
                                 << (session.daemon ? session.daemon->output().constData() : "");

    QProcess road;
    road.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = session.environment();
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    road.setProcessEnvironment(env);
    road.start(BuiltProgram::path(QStringLiteral("qivlet-road")), {});
    ASSERT_TRUE(road.waitForStarted());
    const QByteArray log = runToEnd(road, 8 * 60 * 1000);

    const QStringList faults = faultsIn(log);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n'))) << "\nthe road's log:\n"
                                  << log.right(20000).constData();
    EXPECT_EQ(road.exitStatus(), QProcess::NormalExit) << "the application crashed; its log:\n" << log.right(20000).constData();
    EXPECT_EQ(road.exitCode(), 0) << log.right(20000).constData();
    EXPECT_TRUE(log.contains(" done, 0 faults")) << log.right(20000).constData();
}

TEST(ApplicationRoad, EveryControlOfEveryPlaceWithoutACrashATrapOrAWarning)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    walkTheRoad();
}

// The studio in a window of its own, with its top bar and the sheets it opens.
TEST(ApplicationRoad, TheStandaloneStudioWithoutACrashATrapOrAWarning)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    walkTheRoad({{QStringLiteral("QIVLET_STUDIO_PRESENTATION"), QStringLiteral("standalone")}});
}

TEST(ApplicationRoad, TheBuiltApplicationStartsAndQuitsWithACleanLog)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    Session session;
    ASSERT_TRUE(session.start());

    QProcess application;
    application.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("QIVLET_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    // The display's GL driver leaks a little and is unloaded with the window, before the
    // leak check at the exit, which then cannot tell whose the leaks are. The road runs
    // the same application with the driver kept loaded and checks its leaks.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    application.setProcessEnvironment(env);
    application.start(BuiltProgram::path(QStringLiteral("QivletConfig")), {});
    ASSERT_TRUE(application.waitForStarted());
    QByteArray log;
    while (!log.contains("qivlet: first frame") && application.state() == QProcess::Running)
        if (application.waitForReadyRead(60000))
            log += application.readAll();
        else
            break;
    ASSERT_TRUE(log.contains("qivlet: first frame")) << log.constData();

    // A termination signal takes the two-phase quit of the menu.
    ::kill(pid_t(application.processId()), SIGTERM);
    log += runToEnd(application, 60000);
    const QStringList faults = faultsIn(log);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit) << log.constData();
    EXPECT_EQ(application.exitCode(), 0) << log.constData();
}

}  // namespace
