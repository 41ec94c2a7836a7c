#include "agentmanager/AgentManager.h"
#include "agentmanager/BluetoothOwnerStore.h"
#include "platform/RecordingServiceControl.h"

#include "../keyboard/SimulatedLink.h"
#include "StubDaemon.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kHandOverOwnerKey = QString::fromLatin1(BluetoothOwnerStore::kKey);
const QString kNotInstalledAlert =
    QStringLiteral("尚未安装 Agent，无法切回「键盘控制中」。请在「更多 → 设备信息 · Agent」里先安装并启用 Agent。");
const QString kNotStartedAlert =
    QStringLiteral("Agent 已安装但未能启动，已临时由 App 直接连接键盘。请在「更多 → 设备信息 · Agent」里检查或重新安装 Agent。");
const QString kNotInstalledLog = QStringLiteral("未安装 LaunchAgent，无法将蓝牙交给 Agent，临时允许 App 连接");
const QString kNotStartedLog = QStringLiteral("Agent 已安装但未能启动（socket 未出现），临时回退由 App 直连键盘");

// The agent manager's log lines while it is alive.
class ManagerLog {
public:
    ManagerLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (s_current && QLatin1String(context.category) == QLatin1String("lab.morvu.qivletconfig.AgentManager"))
                s_current->m_lines << message;
        });
    }
    ~ManagerLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    static inline ManagerLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// The application's link on the simulated keyboard, connected while the studio
// owns it, and the agent manager on the same clock and user defaults. The service
// manager is recorded; with daemonComesUp a daemon answers on the socket from the
// load on, and goes away at the unload.
struct HandOverFixture {
    SimulatedLink sim{QStringLiteral("qivletStudio")};
    RecordingServiceControl control;
    QString socketPath = sim.home.file("qivlet.sock");
    std::unique_ptr<StubDaemon> daemon;
    std::unique_ptr<AgentManager> manager;
    ManagerLog log;

    explicit HandOverFixture(bool installed = true, bool daemonComesUp = true)
    {
        if (installed)
            sim.home.write("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist", "<plist/>");
        if (daemonComesUp) {
            control.setHook(RecordingServiceControl::Verb::Load, [this](const ServiceControl::Job&) {
                if (!daemon)
                    daemon = std::make_unique<StubDaemon>(socketPath, QByteArray("{\"ok\":true}\n"));
            });
        }
        control.setHook(RecordingServiceControl::Verb::Unload, [this](const ServiceControl::Job&) { daemon.reset(); });
        sim.connected();
        AgentManager::Options options;
        options.socketPath = socketPath;
        options.defaults = sim.defaults.get();
        options.applicationDir = sim.home.file("bin");
        options.scheduler = &sim.scheduler;
        options.serviceControl = &control;
        manager = std::make_unique<AgentManager>(options);
    }

    QivletBLEManager& link() { return *sim.link; }
    QStringList calls() const { return control.calls(); }
    void run(std::chrono::milliseconds by)
    {
        sim.run(by);
        sim.settle();
    }
};

const QString kLoad = QStringLiteral("load lab.morvu.qivletconfig.agent");
const QString kStart = QStringLiteral("start lab.morvu.qivletconfig.agent");
const QString kUnload = QStringLiteral("unload lab.morvu.qivletconfig.agent");

}  // namespace

TEST(BluetoothHandOver, TheDaemonTakesTheKeyboardAndGivesItBack)
{
    HandOverFixture f;
    ASSERT_TRUE(f.link().isConnected());
    ASSERT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);

    const qsizetype mark = f.sim.mark();
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.sim.settle();
    EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "agentDaemon");
    EXPECT_TRUE(f.link().suppressAutomaticConnection());
    EXPECT_FALSE(f.link().isConnected());
    EXPECT_TRUE(f.sim.messagesSince(mark).contains("用户主动断开"));
    EXPECT_TRUE(f.calls().isEmpty());

    f.run(549ms);
    EXPECT_TRUE(f.calls().isEmpty());
    f.run(1ms);
    EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));
    EXPECT_TRUE(f.manager->isRunning());

    // The daemon answers the first probe; the application stays off the keyboard.
    f.run(9s);
    EXPECT_FALSE(f.link().isConnected());
    EXPECT_FALSE(f.manager->hasAgentUserAlert());
    EXPECT_FALSE(f.log.lines().contains(kNotStartedLog));

    // Switching to the same owner again runs nothing.
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.run(4s);
    EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));

    // Back to the studio: the daemon goes first, the application reconnects 0.6 s
    // later (between two of the link's own 4 s reconnect ticks, 13.55 s in).
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
    EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart, kUnload}));
    EXPECT_FALSE(QFile::exists(f.socketPath));
    EXPECT_FALSE(f.link().suppressAutomaticConnection());
    EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "qivletStudio");
    f.run(599ms);
    EXPECT_FALSE(f.link().isConnected());
    f.run(1ms);
    EXPECT_TRUE(f.link().isConnected());
    f.run(1s);
    EXPECT_FALSE(f.manager->isRunning());
}

TEST(BluetoothHandOver, ADaemonThatNeverListensGivesTheKeyboardBack)
{
    struct Case {
        bool isLaunch;
        std::chrono::milliseconds loadAfter;
        std::optional<QString> alert;
    };
    for (const Case& c : {Case{false, 550ms, kNotStartedAlert}, Case{true, 500ms, std::nullopt}}) {
        SCOPED_TRACE(c.isLaunch ? "at launch" : "user's switch");
        HandOverFixture f(true, false);
        if (c.isLaunch)
            f.manager->applyBluetoothOwner(BluetoothConnectionOwner::agentDaemon, f.link(), true);
        else
            f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(c.loadAfter);
        EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));
        // Ten probes, 0.25 s apart, the first 0.25 s after the load.
        f.run(2499ms);
        EXPECT_FALSE(f.link().isConnected());
        EXPECT_TRUE(f.link().suppressAutomaticConnection());
        EXPECT_FALSE(f.log.lines().contains(kNotStartedLog));
        f.run(1ms);
        EXPECT_TRUE(f.log.lines().contains(kNotStartedLog));
        EXPECT_FALSE(f.link().suppressAutomaticConnection());
        EXPECT_TRUE(f.link().isConnected());
        EXPECT_EQ(f.manager->agentUserAlert(), c.alert);
        if (!c.isLaunch) {
            EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
        }
        EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart}));  // the job stays loaded
    }
}

TEST(BluetoothHandOver, WithoutTheAgentTheApplicationKeepsTheKeyboard)
{
    for (const bool isLaunch : {false, true}) {
        SCOPED_TRACE(isLaunch ? "at launch" : "user's switch");
        HandOverFixture f(false);
        if (isLaunch)
            f.manager->applyBluetoothOwner(BluetoothConnectionOwner::agentDaemon, f.link(), true);
        else
            f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.sim.settle();
        EXPECT_TRUE(f.log.lines().contains(kNotInstalledLog));
        EXPECT_EQ(f.manager->agentUserAlert(), isLaunch ? std::nullopt : std::optional<QString>(kNotInstalledAlert));
        EXPECT_FALSE(f.link().suppressAutomaticConnection());
        EXPECT_FALSE(f.link().isConnected());
        if (!isLaunch) {
            EXPECT_EQ(f.sim.defaults->string(kHandOverOwnerKey), "agentDaemon");
        }
        f.run(499ms);
        EXPECT_FALSE(f.link().isConnected());
        f.run(1ms);
        EXPECT_TRUE(f.link().isConnected());
        f.run(5s);
        EXPECT_TRUE(f.calls().isEmpty());
    }
}

TEST(BluetoothHandOver, ToTheStudioWithoutTheAgentOnlyClearsALeftoverSocket)
{
    HandOverFixture f(false);
    f.manager->applyBluetoothOwner(BluetoothConnectionOwner::agentDaemon, f.link(), true);
    f.run(1s);
    ASSERT_TRUE(f.link().isConnected());
    f.sim.home.write("qivlet.sock", "left behind");
    f.manager->applyBluetoothOwner(BluetoothConnectionOwner::qivletStudio, f.link(), true);
    EXPECT_TRUE(f.calls().isEmpty());
    EXPECT_FALSE(QFile::exists(f.socketPath));
    f.run(2s);
    EXPECT_TRUE(f.link().isConnected());
}

TEST(BluetoothHandOver, ALaterSwitchVoidsTheEarliersPendingSteps)
{
    // To the daemon and straight back: the earlier load never runs and its probes
    // never take the keyboard back with a message.
    {
        HandOverFixture f(true, false);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(300ms);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
        f.run(10s);
        EXPECT_EQ(f.calls(), QStringList{kUnload});
        EXPECT_FALSE(f.manager->hasAgentUserAlert());
        EXPECT_TRUE(f.link().isConnected());
    }
    // Back to the studio while the daemon's socket is still being probed, then the
    // daemon again: only the last hand-over's probes decide.
    {
        HandOverFixture f(true, false);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(1500ms);
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio, f.link());
        f.run(700ms);
        ASSERT_TRUE(f.link().isConnected());
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.run(550ms);
        EXPECT_EQ(f.calls(), (QStringList{kLoad, kStart, kUnload, kLoad, kStart}));
        f.run(2499ms);
        EXPECT_FALSE(f.link().isConnected());
        EXPECT_EQ(f.log.lines().count(kNotStartedLog), 0);
        f.run(1ms);
        EXPECT_EQ(f.log.lines().count(kNotStartedLog), 1);
        EXPECT_TRUE(f.link().isConnected());
    }
    // An uninstall voids a pending hand-over and lets the link connect on its own.
    {
        HandOverFixture f;
        f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
        f.manager->uninstall(&f.link());
        EXPECT_FALSE(f.link().suppressAutomaticConnection());
        EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);
        f.run(10s);
        EXPECT_EQ(f.calls(), (QStringList{kUnload, "remove lab.morvu.qivletconfig.agent"}));
    }
}

TEST(BluetoothHandOver, ViewsSwitchThroughTheRegisteredLink)
{
    HandOverFixture f;
    f.manager->selectBluetoothConnectionOwner("agentDaemon");  // no link registered yet
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);

    f.manager->setKeyboardLink(&f.link());
    f.manager->selectBluetoothConnectionOwner("AgentDaemon");
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);
    f.manager->selectBluetoothConnectionOwner("agentDaemon");
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
    EXPECT_TRUE(f.link().suppressAutomaticConnection());

    f.manager->uninstallAgent();
    EXPECT_FALSE(f.link().suppressAutomaticConnection());
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio);

    // The link may go before the manager; a pending step then leaves it alone.
    f.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, f.link());
    f.sim.link.reset();
    f.run(5s);
    f.manager->selectBluetoothConnectionOwner("qivletStudio");
    EXPECT_EQ(f.manager->bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
}
