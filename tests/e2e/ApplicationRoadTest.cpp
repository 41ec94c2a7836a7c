// The application as a new user meets it, on the X display under the sanitizers:
// a temporary home, the simulated keyboard and the daemon as programs of their
// own. The road (tests/e2e/road) walks every place and control; the built
// QivletConfig starts and quits. Either fails on a crash, a sanitizer report, a
// Qt or QML warning in its log, or a fault the road reports.
#include "DesktopSession.h"

#include "support/BackgroundProgram.h"
#include "support/BuiltProgram.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// The desktop with the daemon already running, as the road's clicks find it; the
// desktop's service manager does nothing, so that the road's clicks on the agent's
// service leave that daemon alone.
struct Session {
    DesktopSession desktop{DesktopSession::ServiceManager::inert};
    std::unique_ptr<BackgroundProgram> daemon;

    QProcessEnvironment environment() const { return desktop.environment(); }

    bool start()
    {
        if (!desktop.start())
            return false;
        daemon = std::make_unique<BackgroundProgram>(QStringLiteral("qivletconfig-agent"),
                                                     QStringList{QStringLiteral("--socket"), desktop.agentSocket}, environment());
        return daemon->start("] 监听 Unix socket: ");
    }
};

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
    ASSERT_TRUE(session.start()) << (session.daemon ? session.daemon->output().constData() : "");

    QProcess road;
    road.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = session.environment();
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    road.setProcessEnvironment(env);
    road.start(BuiltProgram::path(QStringLiteral("qivlet-road")), {});
    ASSERT_TRUE(road.waitForStarted());
    const QByteArray log = runToEnd(road, 8 * 60 * 1000);

    const QStringList faults = DesktopSession::faultsIn(log);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n'))) << "\nthe road's log:\n"
                                  << log.right(20000).constData();
    EXPECT_EQ(road.exitStatus(), QProcess::NormalExit) << "the application crashed; its log:\n" << log.right(20000).constData();
    EXPECT_EQ(road.exitCode(), 0) << log.right(20000).constData();
    EXPECT_TRUE(log.contains(" done, 0 faults")) << log.right(20000).constData();
    // Our files are where Linux keeps them: nothing of ours under ~/Library.
    EXPECT_FALSE(session.desktop.home.exists(QStringLiteral("Library")));
    // The daemon that runs beside the application (the unit did not start it) came
    // through the studio taking the keyboard, and every stop and uninstall of the
    // road: it still serves its socket and answers a hook.
    EXPECT_TRUE(session.daemon->running()) << session.daemon->output().right(4000).constData();
    const auto hook = BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), QStringLiteral("Stop")},
                                        "{}", session.environment());
    EXPECT_EQ(hook.exitCode, 0);
    EXPECT_TRUE(session.daemon->waitForOutput("LED 状态 5")) << session.daemon->output().right(4000).constData();
}

TEST(ApplicationRoad, EveryControlOfEveryPlaceWithoutACrashATrapOrAWarning)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    walkTheRoad();
}

// The studio in a window of its own, with its top bar and the sheets it opens. The
// microphone is missing on every machine (a sound file that is not there stands in for
// it), so that the diagnostics sheet shows its 「打开桌面设置」.
TEST(ApplicationRoad, TheStandaloneStudioWithoutACrashATrapOrAWarning)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    walkTheRoad({{QStringLiteral("QIVLET_STUDIO_PRESENTATION"), QStringLiteral("standalone")},
                 {QStringLiteral("QIVLET_AUDIO_INPUT"), QStringLiteral("/nonexistent/microphone.wav")}});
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

    // A termination signal takes the two-phase quit of the menu, and the log says why.
    ::kill(pid_t(application.processId()), SIGTERM);
    log += runToEnd(application, 60000);
    EXPECT_TRUE(log.contains("quitting: SIGTERM received")) << log.constData();
    const QStringList faults = DesktopSession::faultsIn(log);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit) << log.constData();
    EXPECT_EQ(application.exitCode(), 0) << log.constData();
}

}  // namespace
