// The keyboard handed from the application to the built daemon and back, on the
// standalone simulated keyboard: the service manager is a stand-in that starts and
// stops the real daemon.
#include "ApplicationLink.h"
#include "UserRoad.h"

#include "agentmanager/AgentManager.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/RecordingServiceControl.h"
#include "support/BackgroundProgram.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>
#include <memory>

namespace {

// The application's agent manager on its link's clock and defaults, with the unit in
// place (its write not counted among the calls).
std::unique_ptr<AgentManager> installedManager(ApplicationLink& application, RecordingServiceControl& services,
                                               const QString& agentSocket)
{
    AgentManager::Options options;
    options.socketPath = agentSocket;
    options.defaults = application.defaults.get();
    options.scheduler = &application.scheduler;
    options.serviceControl = &services;
    auto manager = std::make_unique<AgentManager>(options);
    services.writeDefinition(manager->launchJob(), nullptr);
    services.clearCalls();
    manager->refresh();
    return manager;
}

// A home with the standalone simulated keyboard, and where the sockets lie.
struct KeyboardHome {
    TempHome home;
    const QString keyboardSocket = home.file(QStringLiteral("kb.sock"));
    const QString agentSocket = home.file(QStringLiteral("agent.sock"));
    BackgroundProgram keyboard{QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket}};

    // What a daemon on that keyboard runs with: a runtime folder of its own, as the shared
    // /tmp holds the keyboard claim of any copy of the application run without one.
    QProcessEnvironment daemonEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QIVLET_KEYBOARD"), QStringLiteral("simulator:") + keyboardSocket);
        const QString runtime = home.file(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return environment;
    }
};

TEST(BluetoothHandOverRoad, TheKeyboardMovesToTheDaemonAndBack)
{
    KeyboardHome keyboardHome;
    const TempHome& home = keyboardHome.home;
    const QString& keyboardSocket = keyboardHome.keyboardSocket;
    const QString& agentSocket = keyboardHome.agentSocket;
    ASSERT_TRUE(keyboardHome.keyboard.start("listening on")) << keyboardHome.keyboard.output().constData();

    // Loading the job starts the daemon on the keyboard; unloading stops it. The
    // load returns once the daemon listens, as a service manager's start of an
    // idle machine would: the manager's ten probes (2.5 s) are not a measure of a
    // sanitizer build on a loaded machine.
    const QProcessEnvironment daemonEnvironment = keyboardHome.daemonEnvironment();
    std::unique_ptr<BackgroundProgram> daemon;
    RecordingServiceControl services;
    services.setHook(RecordingServiceControl::Verb::Load, [&](const ServiceControl::Job&) {
        daemon = std::make_unique<BackgroundProgram>(QStringLiteral("qivletconfig-agent"),
                                                     QStringList{QStringLiteral("--socket"), agentSocket}, daemonEnvironment);
        ASSERT_TRUE(daemon->start("] 监听 Unix socket: ")) << daemon->output().constData();
    });
    services.setHook(RecordingServiceControl::Verb::Stop, [&](const ServiceControl::Job&) {
        if (daemon)
            daemon->stop();
    });

    ApplicationLink application(home, keyboardSocket);
    QivletBLEManager& link = *application.link;
    const std::unique_ptr<AgentManager> installed = installedManager(application, services, agentSocket);
    AgentManager& manager = *installed;

    link.connectAutomatically();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); })) << "the application never reached the keyboard";

    // To the daemon: the application lets go, the daemon takes the keyboard.
    manager.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, link);
    ASSERT_TRUE(waitUntil([&] { return daemon && daemon->output().contains("← status battery="); }))
        << (daemon ? daemon->output().constData() : "the daemon was never started");
    EXPECT_FALSE(link.isConnected());
    EXPECT_FALSE(manager.hasAgentUserAlert());

    // Its light states reach the keyboard.
    QProcessEnvironment hookEnvironment = QProcessEnvironment::systemEnvironment();
    hookEnvironment.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), agentSocket);
    EXPECT_EQ(BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), QStringLiteral("Stop")}, "{}",
                                hookEnvironment)
                  .exitCode,
              0);
    EXPECT_TRUE(waitUntil([&] {
        return BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"), {QStringLiteral("--socket"), keyboardSocket, QStringLiteral("frames")})
            .standardOutput.contains("AA BB 90 05 CC DD");
    }));

    // Back to the application: the daemon goes, the application reconnects.
    manager.setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, link);
    EXPECT_FALSE(daemon->running());
    EXPECT_TRUE(waitUntil([&] { return link.isConnected(); })) << "the application did not take the keyboard back";
    EXPECT_FALSE(QFile::exists(agentSocket));
    EXPECT_EQ(services.calls(), (QStringList{QStringLiteral("load lab.morvu.qivletconfig.agent"),
                                             QStringLiteral("start lab.morvu.qivletconfig.agent"),
                                             QStringLiteral("stop lab.morvu.qivletconfig.agent")}));
}

// A daemon run by hand (as scripts/run starts it beside the application) is not the
// unit's: when the studio takes the keyboard, the unit's stop leaves it running; it
// lets the keyboard go when asked, keeps its socket and goes on answering the hooks;
// handed the keyboard again, it takes it back.
TEST(BluetoothHandOverRoad, ADaemonRunByHandSurvivesTheStudioTakingTheKeyboard)
{
    KeyboardHome keyboardHome;
    const QString& agentSocket = keyboardHome.agentSocket;
    ASSERT_TRUE(keyboardHome.keyboard.start("listening on")) << keyboardHome.keyboard.output().constData();
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), agentSocket},
                             keyboardHome.daemonEnvironment());
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    ASSERT_TRUE(daemon.waitForOutput("← status battery=")) << daemon.output().constData();

    RecordingServiceControl services;  // the unit is installed; its verbs reach no daemon
    ApplicationLink application(keyboardHome.home, keyboardHome.keyboardSocket);
    QivletBLEManager& link = *application.link;
    const std::unique_ptr<AgentManager> installed = installedManager(application, services, agentSocket);
    AgentManager& manager = *installed;

    // The studio takes the keyboard (as its edit mode does): the daemon lets it go and stays.
    manager.applyBluetoothOwner(BluetoothConnectionOwner::qivletStudio, link, false);
    // The application's own events go on meanwhile: its steps answer on its thread.
    const auto said = [&](const QByteArray& text) { return waitUntil([&] { return daemon.output().contains(text); }); };
    ASSERT_TRUE(said("已把键盘交给 Qivlet Studio")) << daemon.output().constData();
    EXPECT_TRUE(waitUntil([&] { return link.isConnected(); })) << "the application did not get the keyboard";
    EXPECT_TRUE(daemon.running());
    EXPECT_TRUE(QFile::exists(agentSocket));
    QProcessEnvironment hookEnvironment = QProcessEnvironment::systemEnvironment();
    hookEnvironment.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), agentSocket);
    const auto hook = BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), QStringLiteral("Stop")},
                                        "{}", hookEnvironment);
    EXPECT_EQ(hook.exitCode, 0) << hook.standardError.constData();
    EXPECT_TRUE(said("LED 状态 5")) << "the hook did not reach the daemon:\n" << daemon.output().constData();
    EXPECT_FALSE(manager.hasAgentUserAlert()) << manager.agentUserAlertText().toStdString();

    // Handed back, the daemon takes the keyboard again; the unit was only stopped.
    const int statusFrames = daemon.count("← status battery=");
    manager.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, link);
    EXPECT_TRUE(said("Qivlet Studio 已交回键盘，重新连接")) << daemon.output().constData();
    EXPECT_TRUE(waitUntil([&] { return daemon.count("← status battery=") > statusFrames; })) << daemon.output().constData();
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(services.calls(), (QStringList{QStringLiteral("stop lab.morvu.qivletconfig.agent")}));
}

// The whole application beside a daemon on the simulated keyboard. The studio shown
// borrows the keyboard on a lease; however the application ends, the daemon holds the
// keyboard again at once and a Stop hook lights it.
class KeyboardLeaseRoad {
public:
    KeyboardLeaseRoad(DesktopSession& session, std::function<QByteArray()> daemonLog)
        : m_session(session), m_daemonLog(std::move(daemonLog))
    {
    }

    int count(const char* text) const { return static_cast<int>(m_daemonLog().count(text)); }
    bool saysMore(const char* text, int than) const
    {
        return waitUntil([&] { return count(text) > than; });
    }
    // Before an ending: how often the daemon has said what the road waits for.
    void mark()
    {
        m_released = count("已把键盘交给 Qivlet Studio");
        m_takenBack = count("Qivlet Studio 的连接已关闭，收回键盘");
        m_connected = count("通知通道已订阅");
    }
    bool lent() const { return saysMore("已把键盘交给 Qivlet Studio", m_released); }

    // After the application's end (`how`): the daemon is back on the keyboard, and a
    // Stop hook's light reaches it.
    // `sinceEnd`, when given, runs from the end on.
    void expectHeldAgainAndLit(const char* how, bool hookRunByJourney = false, const QElapsedTimer* sinceEnd = nullptr)
    {
        SCOPED_TRACE(how);
        EXPECT_TRUE(saysMore("Qivlet Studio 的连接已关闭，收回键盘", m_takenBack)) << m_daemonLog().constData();
        EXPECT_TRUE(saysMore("通知通道已订阅", m_connected)) << m_daemonLog().constData();
        if (sinceEnd)
            std::cout << "[ lease    ] " << how << ": the daemon is on the keyboard again within " << sinceEnd->elapsed()
                      << " ms\n";
        if (hookRunByJourney)
            return;
        const int lit = static_cast<int>(m_session.keyboardFrames().count("AA BB 90 05 CC DD"));
        const auto hook = BuiltProgram::run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), QStringLiteral("Stop")}, "{}",
                                            m_session.environment());
        EXPECT_EQ(hook.exitCode, 0) << hook.standardError.constData();
        EXPECT_TRUE(waitUntil([&] { return m_session.keyboardFrames().count("AA BB 90 05 CC DD") > lit; }))
            << m_daemonLog().constData();
    }

    // The application from its entry, ended by a signal once the studio has borrowed
    // the keyboard.
    void signalApplication(int signalNumber, const char* how)
    {
        mark();
        BackgroundProgram application(QStringLiteral("QivletConfig"), {}, m_session.environment());
        ASSERT_TRUE(application.start());
        ASSERT_TRUE(lent()) << "the studio never borrowed the keyboard:\n" << m_daemonLog().constData()
                            << "\nthe application:\n" << application.output().constData();
        // The application on the keyboard in the daemon's place.
        ASSERT_TRUE(waitUntil([&] {
            const auto state = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"),
                                                 {QStringLiteral("--socket"), m_session.keyboardSocket, QStringLiteral("state")});
            return state.standardOutput.contains("\"clients\":1");
        })) << application.output().constData();
        QElapsedTimer sinceEnd;
        sinceEnd.start();
        application.signal(signalNumber);
        application.waitForExit();
        expectHeldAgainAndLit(how, false, &sinceEnd);
    }

    // A journey through the application; it quits as its menu does.
    void journey(const char* name, const char* how, bool hookRunByJourney)
    {
        mark();
        takeJourney(m_session, QLatin1String(name));
        EXPECT_TRUE(lent()) << m_daemonLog().constData();
        expectHeldAgainAndLit(how, hookRunByJourney);
    }

private:
    DesktopSession& m_session;
    std::function<QByteArray()> m_daemonLog;
    int m_released = 0;
    int m_takenBack = 0;
    int m_connected = 0;
};

TEST_F(UserRoad, TheKeyboardGoesBackToADaemonRunByHandHoweverTheApplicationEnds)
{
    returningUser(session);
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    ASSERT_TRUE(daemon.waitForOutput("通知通道已订阅")) << daemon.output().constData();
    KeyboardLeaseRoad road(session, [&] { return daemon.output(); });

    road.journey("studio-hands-the-keyboard-back", "完成编辑", true);
    road.journey("studio-borrows-the-keyboard", "退出", false);
    road.signalApplication(SIGTERM, "SIGTERM");
    road.signalApplication(SIGKILL, "SIGKILL");
    EXPECT_TRUE(session.serviceCalls().filter(QStringLiteral(" stop ")).isEmpty()) << qPrintable(session.serviceCalls().join('\n'));
}

// The same with the daemon its unit runs (the service manager's stand-in of the
// session): the unit keeps running while the studio borrows the keyboard.
TEST_F(UserRoad, TheKeyboardGoesBackToTheUnitsDaemonHoweverTheApplicationEnds)
{
    returningUser(session);
    {
        // The unit as the application writes it.
        AgentManager::Options options;
        options.socketPath = session.agentSocket;
        options.applicationDir = QFileInfo(BuiltProgram::path(QStringLiteral("QivletConfig"))).path();
        AgentManager manager(options);
        ASSERT_TRUE(manager.writeServiceDefinition());
    }
    QProcess enable;
    enable.setProcessEnvironment(session.environment());
    enable.start(session.home.file(QStringLiteral("bin/systemctl")),
                 {QStringLiteral("--user"), QStringLiteral("enable"), QStringLiteral("--now"), QStringLiteral("lab.morvu.qivletconfig.agent.service")});
    ASSERT_TRUE(enable.waitForFinished(30000) && enable.exitCode() == 0) << enable.readAllStandardError().constData();
    KeyboardLeaseRoad road(session, [&] { return session.serviceLog(); });
    ASSERT_TRUE(waitUntil([&] { return road.count("通知通道已订阅") > 0; })) << session.serviceLog().constData();

    road.journey("studio-hands-the-keyboard-back", "完成编辑 (unit)", true);
    road.signalApplication(SIGKILL, "SIGKILL (unit)");
    const QStringList calls = session.serviceCalls();
    EXPECT_TRUE(calls.filter(QStringLiteral(" stop ")).isEmpty() && calls.filter(QStringLiteral("disable")).isEmpty())
        << "the unit was stopped:\n" << qPrintable(calls.join('\n'));
}

}  // namespace
