#include "../studio/FakeStudioVoice.h"

#include "agentmanager/AgentManager.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "app/agent/AgentAssistantTools.h"
#include "app/agent/AgentManagerLinkControl.h"
#include "app/agent/QivletAgentStatusPaneModel.h"
#include "app/devices/DeviceInfoViewModel.h"
#include "app/devices/QivletDeviceManagementPaneModel.h"
#include "app/island/NimboBarBridge.h"
#include "app/island/NimboBarMagneticBaseStatusModel.h"
#include "app/settings/QivletSettingsSidebarDeviceCardModel.h"
#include "app/settings/BleKeyboardLinkStatus.h"
#include "foundation/Paths.h"
#include "island/NimboBarState.h"
#include "platform/KeyboardClaim.h"
#include "support/WaitUntil.h"

#include "../agentmanager/ManagerOnSimulatedLink.h"
#include "../agentmanager/StubDaemon.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Every view that says who is connected to the keyboard, over one real agent
// manager that watches a daemon on its socket, and the application's link on the
// simulated keyboard: the linkage page with its advanced rows, the assistant's
// status answer, the device page, the keyboard card, the my-devices pane and its
// connect tip.
struct EveryView : ManagerOnSimulatedLink {
    std::unique_ptr<AgentManager> manager;
    std::unique_ptr<AgentManagerLinkControl> control;
    std::unique_ptr<StubDaemon> daemon;
    BleKeyboardLinkStatus linkStatus{link};
    QivletSettingsSidebarDeviceCardModel card;
    std::unique_ptr<QivletAgentStatusPaneModel> linkage;
    std::unique_ptr<DeviceInfoViewModel> devicePage;
    QivletDeviceManagementPaneModel myDevices;
    // This copy's claim on the keyboard, and another copy's on another display.
    KeyboardClaim claim{sim.home.file("keyboard.claim")};
    KeyboardClaim otherCopy{sim.home.file("keyboard.claim")};

    EveryView()
    {
        options.keyboardClaim = &claim;
        manager = std::make_unique<AgentManager>(options);
        manager->setKeyboardLink(&link);
        control = std::make_unique<AgentManagerLinkControl>(*manager, &link);
        linkage = std::make_unique<QivletAgentStatusPaneModel>(control.get(), &link);
        devicePage = std::make_unique<DeviceInfoViewModel>(&link, control.get(), DeviceInfoChrome::settingsCards);
        myDevices.setBleManager(&link);
        myDevices.setAgentLink(control.get());
        card.setLink(&linkStatus);
        // As the root view binds it.
        QObject::connect(control.get(), &AgentLinkControl::changed,
                         [this] { card.setKeyboardHolderText(control->keyboardHolderText()); });
        card.setKeyboardHolderText(control->keyboardHolderText());
    }

    QString socket() const { return sim.home.file("qivlet.sock"); }
    // Lets the watch look once and its question be answered.
    bool settlesOn(KeyboardHolder holder)
    {
        sim.run(AgentManager::kDaemonWatchPeriod);
        return waitUntil([&] { return manager->keyboardHolder() == holder; }) && (sim.settle(), true);
    }
    QString assistantSays() const
    {
        // The status answer's second line ends with who is connected.
        const QString line = AgentAssistantTools(*control, &link).run(AgentAssistantIntent::status).split('\n').value(1);
        return line.section(QStringLiteral("；"), 1);
    }
};

}  // namespace

// One table of states and views: in each state every view names the same holder.
TEST(KeyboardHolderViews, EveryViewNamesTheSameHolderInEveryState)
{
    struct Row {
        const char* state;
        KeyboardHolder holder;
        // The advanced section's "Agent 蓝牙" row, the assistant, the device page,
        // the keyboard card, the my-devices card and whether the connect tip is wanted.
        const char* advancedRow;
        const char* assistant;
        const char* devicePage;
        const char* card;
        const char* myDevices;
        bool connectTip;
    };
    const Row rows[] = {
        {"the studio holds it", KeyboardHolder::qivletStudio, "未连接", "Studio 正连着键盘。", "本 App 已连接 · Agent 未运行（未安装）",
         "已连接", "已连接", false},
        {"a daemon started by hand holds it", KeyboardHolder::agentDaemon, "已连接键盘", "Agent 已连键盘。",
         "本 App 未连接 · Agent 已连接蓝牙", "Agent 已连接", "已连接 · 由 Agent 占用", false},
        // The keyboard answers no command: no reading, but the daemon is connected to it.
        {"the keyboard answers no command", KeyboardHolder::agentDaemon, "已连接键盘", "Agent 已连键盘。",
         "本 App 未连接 · Agent 已连接蓝牙", "Agent 已连接", "已连接 · 由 Agent 占用", false},
        {"the daemon runs without the keyboard", KeyboardHolder::nobody, "未连接", "键盘未连接。",
         "本 App 未连接 · Agent 运行中（BLE 未连接）", "未连接", "未连接", true},
        {"the daemon stopped", KeyboardHolder::nobody, "未连接", "键盘未连接。", "本 App 未连接 · Agent 未运行（未安装）", "未连接",
         "未连接", true},
        // Another copy of the application on another display holds it: never "nobody".
        {"another copy holds it", KeyboardHolder::anotherCopy, "未连接", "键盘由显示器 :252 上的 Qivlet Studio 连接。",
         "本 App 未连接（键盘由显示器 :252 上的 Qivlet Studio 连接） · Agent 未运行（未安装）", "另一窗口已连接",
         "已连接 · 由显示器 :252 上的 Qivlet Studio 连接", false},
    };
    EveryView views;
    const auto enter = [&](const Row& row) {
        const QString state = QString::fromUtf8(row.state);
        if (state == "the studio holds it")
            return views.settlesOn(KeyboardHolder::qivletStudio);
        if (state == "a daemon started by hand holds it") {
            views.link.setSuppressAutomaticConnection(true);
            views.link.disconnect();
            views.daemon = std::make_unique<StubDaemon>(views.socket(), "{\"switchState\":0,\"lightMode\":3}\n");
        } else if (state == "the keyboard answers no command") {
            views.daemon->setReply("{\"switchState\":null,\"lightMode\":null,\"connected\":true}\n");
        } else if (state == "the daemon runs without the keyboard") {
            views.daemon->setReply("{\"switchState\":1,\"lightMode\":null}\n");
        } else if (state == "another copy holds it") {
            // This copy ended its claim as a copy that quit does; the other took it.
            views.claim.release();
            if (!views.otherCopy.take(QStringLiteral(":252")))
                return false;
            views.otherCopy.setInUse(true);
        } else {
            views.daemon.reset();
        }
        return views.settlesOn(row.holder) && views.manager->isRunning() == (views.daemon != nullptr);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        ASSERT_TRUE(enter(row));
        EXPECT_EQ(views.control->keyboardHolder(), row.holder);
        EXPECT_EQ(views.linkage->agentBLEValue(), QString::fromUtf8(row.advancedRow));
        EXPECT_EQ(views.linkage->isAgentBLEConnected(), row.holder == KeyboardHolder::agentDaemon);
        EXPECT_EQ(views.assistantSays(), QString::fromUtf8(row.assistant));
        EXPECT_EQ(views.devicePage->holderLine(), QString::fromUtf8(row.devicePage));
        EXPECT_EQ(views.card.connectionText(), QString::fromUtf8(row.card));
        EXPECT_EQ(views.card.connected(), row.holder != KeyboardHolder::nobody);
        EXPECT_EQ(views.myDevices.statusText(), QString::fromUtf8(row.myDevices));
        EXPECT_EQ(views.myDevices.connectTipActive(), row.connectTip);
        // The page that says the daemon runs is the page whose rows say so.
        EXPECT_EQ(views.linkage->runningValue(), views.daemon ? "运行中" : "未运行");
    }
}

// The copy that does not hold the keyboard connects nothing, not even on the user's
// own connect, and says which copy holds it; once that copy has gone, it may connect.
TEST(KeyboardHolderViews, TheCopyWithoutTheKeyboardConnectsNothingAndSaysWhichHoldsIt)
{
    EveryView views;
    ASSERT_TRUE(views.settlesOn(KeyboardHolder::qivletStudio));
    views.link.disconnect();
    views.claim.release();
    ASSERT_TRUE(views.otherCopy.take(QStringLiteral(":252")));
    views.otherCopy.setInUse(true);
    ASSERT_TRUE(views.settlesOn(KeyboardHolder::anotherCopy));
    const QString says = QStringLiteral("键盘由显示器 :252 上的 Qivlet Studio 连接（同一用户同时只有一个能连键盘）；"
                                        "要在这里改键和写入，请先退出那边的 Qivlet Studio。");
    EXPECT_EQ(views.manager->keyboardProblem(), says);
    EXPECT_FALSE(views.manager->keyboardRetryOffered());
    EXPECT_FALSE(views.devicePage->connectEnabled());
    EXPECT_EQ(views.devicePage->connectHelp(), says);
    views.link.userInitiatedConnect();
    views.sim.run(3s);
    EXPECT_FALSE(views.link.isConnected());
    EXPECT_FALSE(views.link.isScanning());
    // The owner cannot be switched from here either.
    views.manager->setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon, views.link);
    EXPECT_EQ(views.manager->agentUserAlertText(), says);

    views.otherCopy.release();
    views.sim.run(AgentManager::kDaemonWatchPeriod);
    EXPECT_TRUE(views.manager->keyboardProblem().isEmpty());
    EXPECT_TRUE(views.devicePage->connectEnabled());
    views.link.userInitiatedConnect();
    EXPECT_TRUE(views.settlesOn(KeyboardHolder::qivletStudio));
}

// The copy without the claim says who is connected now: the copy with the claim, the
// daemon that copy handed the keyboard back to, or nobody; every view says the same,
// and the sentence follows each change.
TEST(KeyboardHolderViews, TheCopyWithoutTheClaimSaysWhoIsConnectedNow)
{
    EveryView views;
    ASSERT_TRUE(views.settlesOn(KeyboardHolder::qivletStudio));
    views.link.setSuppressAutomaticConnection(true);
    views.link.disconnect();
    views.claim.release();
    ASSERT_TRUE(views.otherCopy.take(QStringLiteral(":252")));
    QString said;
    QObject::connect(views.manager.get(), &AgentManager::keyboardProblemChanged, [&] { said = views.manager->keyboardProblem(); });
    // The island's strip, as the application attaches its bridge.
    VoiceLog voice;
    ::FakeRelay relay{voice};
    ::FakeSpeech speech{voice};
    NimboBarBridge island;
    island.attach(views.link, relay, speech, {}, views.manager.get());
    NimboBarMagneticBaseStatusModel strip;
    strip.setState(&island.state());
    const QString quit = QStringLiteral("；要在这里改键和写入，请先退出那边的 Qivlet Studio。");
    struct Row {
        const char* state;
        bool otherUsesKeyboard;
        const char* daemonReply;  // nullptr: no daemon
        KeyboardHolder holder;
        QString problem;
        const char* card;
        const char* myDevices;
        const char* island;
    };
    const Row rows[] = {
        {"that copy uses the keyboard", true, nullptr, KeyboardHolder::anotherCopy,
         QStringLiteral("键盘由显示器 :252 上的 Qivlet Studio 连接（同一用户同时只有一个能连键盘）") + quit, "另一窗口已连接",
         "已连接 · 由显示器 :252 上的 Qivlet Studio 连接", "Other window"},
        {"that copy handed it back to the agent", false, "{\"switchState\":0,\"lightMode\":3}\n", KeyboardHolder::agentDaemon,
         QStringLiteral("键盘由 Agent 连接，改键和写入归显示器 :252 上的 Qivlet Studio（同一用户同时只有一个窗口能连键盘）") + quit,
         "Agent 已连接", "已连接 · 由 Agent 占用", "Via Agent"},
        {"nobody is connected", false, "{\"switchState\":1,\"lightMode\":null}\n", KeyboardHolder::nobody,
         QStringLiteral("键盘现在没有连接，改键和写入归显示器 :252 上的 Qivlet Studio（同一用户同时只有一个窗口能连键盘）") + quit,
         "未连接", "未连接", "Offline"},
        {"that copy takes it again", true, nullptr, KeyboardHolder::anotherCopy,
         QStringLiteral("键盘由显示器 :252 上的 Qivlet Studio 连接（同一用户同时只有一个能连键盘）") + quit, "另一窗口已连接",
         "已连接 · 由显示器 :252 上的 Qivlet Studio 连接", "Other window"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        views.otherCopy.setInUse(row.otherUsesKeyboard);
        if (!row.daemonReply)
            views.daemon.reset();
        else if (views.daemon)
            views.daemon->setReply(row.daemonReply);
        else
            views.daemon = std::make_unique<StubDaemon>(views.socket(), row.daemonReply);
        ASSERT_TRUE(views.settlesOn(row.holder));
        EXPECT_EQ(views.manager->keyboardProblem(), row.problem);
        EXPECT_EQ(said, row.problem) << "the change was not told";
        EXPECT_EQ(views.devicePage->connectHelp(), row.problem);
        EXPECT_EQ(views.card.connectionText(), QString::fromUtf8(row.card));
        EXPECT_EQ(views.myDevices.statusText(), QString::fromUtf8(row.myDevices));
        EXPECT_TRUE(waitForEvents([&] { return strip.linkText() == QString::fromUtf8(row.island); })) << strip.linkText().toStdString();
        EXPECT_FALSE(strip.showsBattery()) << "a battery read by no link of this copy";
        EXPECT_FALSE(views.link.isConnected());
    }
}

// A claim whose path this copy cannot use is not taken: the copy connects nothing, not
// even on the user's own connect, names no holder, and every view that offers a connect
// says why in one sentence with the path. Once the path is usable again, it may connect.
TEST(KeyboardHolderViews, AClaimThatCannotBeUsedConnectsNothingAndSaysWhy)
{
    EveryView views;
    ASSERT_TRUE(views.settlesOn(KeyboardHolder::qivletStudio));
    const QString path = views.sim.home.file("keyboard.claim");
    const auto clear = [&] {
        QFile::remove(path);
        QDir(path).removeRecursively();
    };
    struct Row {
        const char* what;
        std::function<void()> damage;
        KeyboardClaim::Problem::Kind kind;
    };
    const Row rows[] = {
        {"a folder", [&] { QDir().mkpath(path); }, KeyboardClaim::Problem::Kind::folder},
        {"a link", [&] { QFile::link(views.sim.home.file("elsewhere"), path); }, KeyboardClaim::Problem::Kind::link},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); }, KeyboardClaim::Problem::Kind::notAFile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Damaged by hand while this copy held it; the copy let it go (a restart does).
        views.link.disconnect();
        views.claim.release();
        clear();
        row.damage();
        views.sim.run(AgentManager::kDaemonWatchPeriod);
        views.sim.settle();
        ASSERT_TRUE(views.manager->keyboardClaimNotOurs()) << "the claim was taken";
        ASSERT_TRUE(views.claim.problem());
        EXPECT_EQ(views.claim.problem()->kind, row.kind);
        const QString says = views.manager->keyboardProblem();
        EXPECT_EQ(says, BluetoothHandOverTexts::claimUnusable(*views.claim.problem()));
        EXPECT_TRUE(says.contains(Paths::forDisplay(path))) << says.toStdString();
        EXPECT_NE(views.manager->keyboardHolder(), KeyboardHolder::anotherCopy) << "a holder named where none is";
        EXPECT_FALSE(views.devicePage->connectEnabled());
        EXPECT_EQ(views.devicePage->connectHelp(), says);
        views.link.userInitiatedConnect();
        views.sim.run(3s);
        EXPECT_FALSE(views.link.isConnected()) << "connected on a claim it does not hold";
        EXPECT_FALSE(views.link.isScanning());
    }

    // Put right, the path is taken at the next look, and the keyboard may connect.
    clear();
    views.sim.run(AgentManager::kDaemonWatchPeriod);
    EXPECT_TRUE(views.claim.isHeld());
    EXPECT_TRUE(views.manager->keyboardProblem().isEmpty());
    EXPECT_TRUE(views.devicePage->connectEnabled());
    views.link.userInitiatedConnect();
    EXPECT_TRUE(views.settlesOn(KeyboardHolder::qivletStudio));
}

// A holder of the claim that wrote no display is named by its process, never by an
// empty name.
TEST(KeyboardHolderViews, AHolderThatWroteNoDisplayIsNamedByItsProcess)
{
    EveryView views;
    ASSERT_TRUE(views.settlesOn(KeyboardHolder::qivletStudio));
    views.link.disconnect();
    views.claim.release();
    ASSERT_TRUE(views.otherCopy.take(QString()));
    views.otherCopy.setInUse(true);
    ASSERT_TRUE(views.settlesOn(KeyboardHolder::anotherCopy));
    const QString process = QStringLiteral("进程 %1（").arg(::getpid());
    EXPECT_TRUE(views.manager->keyboardProblem().startsWith(QStringLiteral("键盘由") + process))
        << views.manager->keyboardProblem().toStdString();
    EXPECT_TRUE(views.manager->keyboardProblem().endsWith(QStringLiteral("请先结束那个进程。")));
    EXPECT_TRUE(views.devicePage->holderLine().contains(process)) << views.devicePage->holderLine().toStdString();
    EXPECT_TRUE(views.myDevices.statusText().contains(process)) << views.myDevices.statusText().toStdString();
    EXPECT_FALSE(views.manager->keyboardProblem().contains(QStringLiteral("显示器  上")));
}
