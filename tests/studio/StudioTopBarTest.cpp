/*
 * Checks the studio's top bar at two levels. The rules tests call its static functions with plain
 * facts and compare the resulting texts and colours. The fixture tests build a whole studio on a
 * simulated keyboard link, with fakes for the text clean-up, the clipboard, the login and the quit
 * action. They change the link, the agent or the clean-up switch, then read the bar's properties
 * or the calls the fakes have logged. Link changes need sim.settle or runUntil before the result
 * is read.
 */
#include "StudioFixture.h"

#include "keyboard/QivletLiveState.h"
#include "platform/FakeClipboard.h"
#include "studio/StudioTextCleanup.h"
#include "studio/StudioTopBar.h"

namespace {

// The clean-up as the top bar sees it: its published switch and what it is asked to store.
class FakeCleanup : public StudioTextCleanup {
public:
    // Records each request in order, so a test can check what was asked for and also that nothing
    // was. Tests clear it after building the bar to leave out calls made during construction.
    QStringList calls;
    bool enabled = false;
    void publish(bool e)
    {
        // The flag changes before the signal goes out, so a listener that reads isEnabled from its
        // slot gets the new value.
        enabled = e;
        emit isEnabledChanged();
    }
    bool isEnabled() const override { return enabled; }
    QVariantMap loadConfig() override
    {
        calls << QStringLiteral("load");
        // The stored switch is on, as text, whatever enabled currently says. The refresh test uses
        // this difference to tell a value read from the store from one that was already published.
        return {{QStringLiteral("typeless_enabled"), QStringLiteral("Yes")}};
    }
    // Publishes without logging, unlike setEnabled, which logs a store entry first. This lets a
    // test tell a switch that was only shown from one that was written.
    void setIsEnabled(bool e) override { publish(e); }
    void setEnabled(bool e) override
    {
        calls << QStringLiteral("store=%1").arg(e);
        publish(e);
    }
    void updateStatus(const QVariantMap&) override { calls << QStringLiteral("status"); }
};

class StudioTopBarTest : public StudioFixture {
protected:
    // Builds the studio with the fakes in place and returns its bar, which belongs to the studio.
    // Anything the studio should find at start, such as a stored configuration or the keyboard's
    // name, has to be set before this call.
    StudioTopBar& bar(bool connect = true)
    {
        if (connect)
            sim.connected();
        makeStudio(QivletStudioPresentation::standalone, [this](QivletStudioViewModel::Services& services) {
            services.textCleanup = &cleanup;
            services.clipboard = &clipboard;
            // Reads the member at the time of the call, so a test can log in after the studio has
            // been built.
            services.isLoggedIn = [this] { return loggedIn; };
            // Counts the request instead of quitting, since a real quit would end the test
            // program.
            services.terminate = [this] { ++terminations; };
        });
        return *studio->topBar();
    }

    FakeCleanup cleanup;
    FakeClipboard clipboard;
    bool loggedIn = false;
    int terminations = 0;
};

TEST(StudioTopBarRules, LinkPillForEveryDiagnosticWhileNotConnected)
{
    for (LinkDiagnostic diagnostic : LinkDiagnostics::allCases) {
        for (bool scanning : {false, true}) {
            // A device name is passed although the link is down. The subtitle must still be the
            // diagnostic's label, so a known name does not hide why there is no connection.
            const auto pill = StudioTopBar::linkPill(false, scanning, QStringLiteral("Qivlet Mini"), diagnostic);
            SCOPED_TRACE(LinkDiagnostics::name(diagnostic).toStdString());
            EXPECT_EQ(pill.title, scanning ? QStringLiteral("扫描中") : QStringLiteral("未连接"));
            EXPECT_EQ(pill.subtitle, LinkDiagnostics::label(diagnostic));
            EXPECT_EQ(pill.tooltip, LinkDiagnostics::explanation(diagnostic));
            EXPECT_EQ(pill.accent, QStringLiteral("orange"));
        }
    }
    // Before a scan runs the idle link already reads as scanning, under "未连接".
    const auto idle = StudioTopBar::linkPill(false, false, std::nullopt, LinkDiagnostic::idle);
    EXPECT_EQ(idle.subtitle, QStringLiteral("扫描中…"));
    EXPECT_EQ(idle.tooltip, QStringLiteral("正在初始化蓝牙…"));
}

TEST(StudioTopBarRules, LinkPillWhileConnected)
{
    // Connected wins over the other inputs: scanning is true and the diagnostic says the agent
    // owns the link, yet the pill is green and has no tooltip.
    const auto named = StudioTopBar::linkPill(true, true, QStringLiteral("Qivlet Mini"), LinkDiagnostic::ownedByAgent);
    EXPECT_EQ(named.title, QStringLiteral("已连接"));
    EXPECT_EQ(named.subtitle, QStringLiteral("Qivlet Mini"));
    EXPECT_EQ(named.accent, QStringLiteral("green"));
    EXPECT_TRUE(named.tooltip.isEmpty());
    // A missing name and an empty one are different optionals but must read the same, with the
    // state repeated as the subtitle.
    for (const std::optional<QString>& name : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const auto unnamed = StudioTopBar::linkPill(true, false, name, LinkDiagnostic::connected);
        EXPECT_EQ(unnamed.title, QStringLiteral("已连接"));
        EXPECT_EQ(unnamed.subtitle, QStringLiteral("已连接"));
    }
}

TEST(StudioTopBarRules, ConfigurationModeDetailRules)
{
    using Facts = StudioTopBar::ControlFacts;
    // Sets just the named facts and leaves the rest at their defaults, so each row below reads as
    // the complete list of what is true.
    const auto facts = [](std::initializer_list<bool Facts::*> set) {
        Facts f;
        for (bool Facts::*field : set)
            f.*field = true;
        return f;
    };
    // Rows follow the order in which the rules apply, and an earlier rule hides later ones. With
    // editing set, the third row says the studio is waiting for the keyboard even though
    // effectivelyConnected is true, because neither linkConnected nor scanning is set. In the last
    // row the agent holds the keyboard but is not running, so the text only says that the keyboard
    // is connected.
    const std::pair<Facts, const char*> cases[] = {
        // 1-3: the application edits.
        {facts({&Facts::editing, &Facts::linkConnected, &Facts::scanning, &Facts::effectivelyConnected}),
         "Qivlet Studio 正在配置键盘"},
        {facts({&Facts::editing, &Facts::scanning, &Facts::agentRunning}), "Qivlet Studio 正在连接键盘"},
        {facts({&Facts::editing, &Facts::effectivelyConnected, &Facts::agentInstalled, &Facts::hooksInstalled}),
         "Qivlet Studio 等待连接键盘"},
        // 4: something missing while connected.
        {facts({&Facts::effectivelyConnected, &Facts::agentInstalled, &Facts::agentRunning, &Facts::agentHoldsKeyboard}),
         "Agent 正在控制键盘"},
        {facts({&Facts::effectivelyConnected, &Facts::hooksInstalled, &Facts::agentRunning}), "安装启动后才能控制键盘"},
        // 5: not connected.
        {facts({&Facts::agentRunning, &Facts::agentInstalled}), "Agent 运行中，等待键盘连接"},
        {facts({&Facts::agentInstalled, &Facts::hooksInstalled}), "Agent 已安装，正在准备控制"},
        {facts({&Facts::hooksInstalled}), "需要安装 Agent 后才能控制键盘"},
        // 6: connected with agent and hooks.
        {facts({&Facts::effectivelyConnected, &Facts::agentInstalled, &Facts::hooksInstalled, &Facts::agentRunning,
                &Facts::agentHoldsKeyboard}),
         "Agent 正在控制键盘"},
        {facts({&Facts::effectivelyConnected, &Facts::agentInstalled, &Facts::hooksInstalled, &Facts::agentRunning}),
         "键盘已连接；正在同步 Agent 连接状态"},
        {facts({&Facts::effectivelyConnected, &Facts::agentInstalled, &Facts::hooksInstalled, &Facts::agentHoldsKeyboard}),
         "键盘已连接"},
    };
    for (const auto& [f, expected] : cases)
        EXPECT_EQ(StudioTopBar::configurationModeDetail(f), QString::fromUtf8(expected));
}

TEST_F(StudioTopBarTest, PillsFollowTheLinkAndTheLever)
{
    sim.keyboard.setName(QStringLiteral("Qivlet Mini"));
    sim.keyboard.setBattery(80);
    StudioTopBar& topBar = bar();
    sim.settle();
    EXPECT_EQ(topBar.linkTitle(), QStringLiteral("已连接"));
    EXPECT_EQ(topBar.linkSubtitle(), QStringLiteral("Qivlet Mini"));
    EXPECT_EQ(topBar.batterySubtitle(), QStringLiteral("80%"));

    QSignalSpy changed(&topBar, &StudioTopBar::changed);
    // Zero reads as automatic approval, while both 1 and 7 read as manual, so the bar tests for
    // zero and does not expect a fixed set of positions.
    const std::pair<int, const char*> levers[] = {{0, "mint"}, {1, "indigo"}, {7, "indigo"}};
    for (const auto& [value, accent] : levers) {
        sim.link->liveState()->setOptimisticSwitchOverride(value);
        EXPECT_EQ(topBar.leverSubtitle(), value == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准"));
        EXPECT_EQ(topBar.leverAccent(), QString::fromLatin1(accent));
    }
    // A lower bound only: three values are set, but 1 and 7 look the same on the bar, so the exact
    // number of signals is left open.
    EXPECT_GE(changed.count(), 2);

    // The battery level stays with the link, but the pill shows it only while connected.
    sim.link->disconnect();
    sim.settle();
    ASSERT_FALSE(studio->isEffectivelyConnected());
    EXPECT_EQ(topBar.batterySubtitle(), QStringLiteral("—"));
    EXPECT_EQ(topBar.linkAccent(), QStringLiteral("orange"));
    // The daemon holding the keyboard counts as connected again, but its battery is
    // heard by the daemon alone: no level this copy read before is shown as now.
    agent.setDaemonHolds(true);
    EXPECT_EQ(topBar.batterySubtitle(), QStringLiteral("—"));
    EXPECT_EQ(topBar.linkTitle(), QStringLiteral("已连接"));

    // A lever nobody read and nobody chose here is unknown, not a position.
    sim.link->liveState()->setOptimisticSwitchOverride(std::nullopt);
    EXPECT_EQ(topBar.leverSubtitle(), QStringLiteral("未知"));
    EXPECT_EQ(topBar.leverAccent(), QStringLiteral("gray"));
    sim.link->userInitiatedConnect();
    sim.settle();
    // The expected text is derived from the position the link reports after reconnecting, so the
    // test does not depend on where the simulated lever stands.
    EXPECT_EQ(topBar.leverSubtitle(), sim.link->switchState() == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准"));
    // The lever has been read by now, but once another copy holds the keyboard and this link is
    // down, that reading no longer counts and the pill returns to unknown.
    sim.link->setHeldByAnotherCopy(true);
    sim.link->disconnect();
    sim.settle();
    EXPECT_EQ(topBar.leverSubtitle(), QStringLiteral("未知"));
}

TEST_F(StudioTopBarTest, ConnectButtonOnlyWhileTheApplicationOwnsBluetoothAndIsApart)
{
    agent.studioOwnsBluetooth = true;
    StudioTopBar& topBar = bar();
    // Owning Bluetooth is not enough for the button to appear; the link also has to be down, which
    // the disconnect below brings about.
    EXPECT_FALSE(topBar.showsConnectButton());  // connected
    sim.link->disconnect();
    sim.settle();
    ASSERT_FALSE(sim.link->isConnected());
    EXPECT_TRUE(topBar.showsConnectButton());
    EXPECT_TRUE(topBar.isEditingConfiguration());
    EXPECT_EQ(topBar.configurationModeAccent(), QStringLiteral("blue"));

    // The link is still down here, so the button disappears because of the ownership alone.
    agent.setStudioOwnsBluetooth(false);
    EXPECT_FALSE(topBar.showsConnectButton());
    agent.setDaemonHolds(false);
    EXPECT_FALSE(topBar.showsConnectButton());
    EXPECT_EQ(topBar.configurationModeTitle(), QStringLiteral("键盘控制中"));

    agent.setStudioOwnsBluetooth(true);
    EXPECT_EQ(topBar.connectButtonTitle(), QStringLiteral("连接设备"));
    topBar.connectDevice();
    EXPECT_TRUE(runUntil([this] { return sim.link->isConnected(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(topBar.showsConnectButton());
}

TEST_F(StudioTopBarTest, InstallAndStartHandsBluetoothOverFirst)
{
    struct Case {
        bool studioOwns, installed, hooks;
        QStringList calls;
    };
    // The first two rows and the last begin with the studio owning Bluetooth, and there
    // ownerDaemon must come before the install or start call. A missing agent or missing hooks
    // lead to install; start is used only when both are present.
    const Case cases[] = {
        {true, true, false, {"ownerDaemon", "install"}},
        {true, false, false, {"ownerDaemon", "install"}},
        {false, true, false, {"install"}},
        {false, false, true, {"install"}},
        {true, true, true, {"ownerDaemon", "start"}},
    };
    StudioTopBar& topBar = bar();
    for (const Case& c : cases) {
        // One studio serves all rows, so the log is emptied and the three facts are set again each
        // time.
        agent.calls.clear();
        agent.studioOwnsBluetooth = c.studioOwns;
        agent.installed = c.installed;
        agent.hooks = c.hooks;
        EXPECT_EQ(topBar.shouldShowTopBarInstallStartButton(), !(c.installed && c.hooks));
        topBar.installStartAgentFromTopBar();
        EXPECT_EQ(agent.calls, c.calls);
        EXPECT_FALSE(topBar.isEditingConfiguration());
    }
    agent.operationInProgress = true;
    EXPECT_FALSE(topBar.installStartButtonEnabled());
}

TEST_F(StudioTopBarTest, CleanUpSwitchNeedsALoginOnlyToTurnOn)
{
    StudioTopBar& topBar = bar();
    cleanup.calls.clear();
    cleanup.publish(false);
    QSignalSpy changed(&topBar, &StudioTopBar::changed);
    topBar.setQivTypeSwitch(true);
    // Without a login the request is refused: the notice is shown, the switch stays off and the
    // clean-up receives no call.
    EXPECT_TRUE(studio->showsQivTypeLoginRequiredToast());
    EXPECT_FALSE(topBar.qivTypeEnabled());
    EXPECT_TRUE(cleanup.calls.isEmpty());
    EXPECT_EQ(changed.count(), 1);  // the switch goes back to off

    // Turns the switch on from outside, past the login check, so that turning it off while logged
    // out can be tried. That must store the value and not ask for a login.
    cleanup.publish(true);
    topBar.setQivTypeSwitch(false);
    EXPECT_EQ(cleanup.calls, QStringList{QStringLiteral("store=0")});
    EXPECT_EQ(topBar.qivTypeTitle(), QStringLiteral("QivType 关闭"));
    EXPECT_EQ(topBar.qivTypeSubtitle(), QStringLiteral("语音结果直接粘贴"));

    loggedIn = true;
    studio->setShowsQivTypeLoginRequiredToast(false);
    topBar.setQivTypeSwitch(true);
    EXPECT_FALSE(studio->showsQivTypeLoginRequiredToast());
    EXPECT_EQ(topBar.qivTypeTitle(), QStringLiteral("QivType 开启"));
    EXPECT_EQ(topBar.qivTypeAccent(), QStringLiteral("green"));

    // The refresh reads the stored switch and writes nothing.
    cleanup.calls.clear();
    cleanup.publish(false);
    topBar.refreshQivTypeStatus();
    EXPECT_EQ(cleanup.calls, (QStringList{QStringLiteral("load"), QStringLiteral("status")}));
    // The switch was published as off just before, so being on now can only come from the stored
    // "Yes". The log has no store entry, so showing it did not write it.
    EXPECT_TRUE(topBar.qivTypeEnabled());
}

TEST_F(StudioTopBarTest, RestoreResetsOnlyTheSelectedModeAndSendsNothing)
{
    QivletStudioDraft edited = defaultConfiguration();
    // Edits a key in every mode, so a restore that reached too far would show up in the modes that
    // must stay edited.
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = edited.draft(slot);
        QivletKeyDraft key = mode.keys.first();
        key.description = QStringLiteral("edited");
        mode.updateKey(key);
        edited.updateMode(mode);
    }
    storeConfiguration(edited);
    StudioTopBar& topBar = bar();
    const QivletStudioDraft synced = studio->lastSyncedDraft();
    studio->setSelectedMode(QivletModeSlot::mode1);
    sim.settle();
    // Counted after settling, so frames still on their way from connecting or from selecting the
    // mode are not mistaken for ones the restore sent.
    const auto sent = sim.keyboard.receivedFrames().size();

    topBar.restoreCurrentModeDefaults();
    EXPECT_EQ(studio->syncStatusMessage(), QStringLiteral("Mode 2 已恢复默认值，等待同步。"));
    EXPECT_TRUE(studio->studioDraft().draft(QivletModeSlot::mode1) == QivletModeDraft::defaultFor(QivletModeSlot::mode1));
    for (QivletModeSlot slot : {QivletModeSlot::mode0, QivletModeSlot::mode2, QivletModeSlot::mode3})
        EXPECT_TRUE(studio->studioDraft().draft(slot) == edited.draft(slot));
    EXPECT_TRUE(studio->lastSyncedDraft() == synced);
    // The restore is saved at once although it is not sent, so the stored configuration and the
    // last synced draft now differ until the user syncs.
    EXPECT_TRUE(QivletStudioStore(*sim.defaults).load() == studio->studioDraft());
    sim.settle();
    EXPECT_EQ(sim.keyboard.receivedFrames().size(), sent);
}

TEST_F(StudioTopBarTest, MenuActions)
{
    StudioTopBar& topBar = bar();
    clipboard.setText(QStringLiteral("secret"));
    // The selection is a second buffer beside the clipboard, and clearing has to empty both.
    clipboard.selection = QStringLiteral("selected");
    topBar.clearClipboard();
    EXPECT_EQ(clipboard.contents(), Clipboard::Contents{});
    EXPECT_TRUE(clipboard.selection.isEmpty());

    // Limits the search to messages logged after this point. The disconnect message shows that
    // reconnecting drops the working link first, and the wait below covers the new connection,
    // which comes up later.
    const auto mark = sim.mark();
    topBar.reconnectDevice();
    EXPECT_TRUE(sim.messagesSince(mark).contains(QStringLiteral("用户主动断开")));
    EXPECT_TRUE(runUntil([this] { return sim.link->isConnected(); }, std::chrono::seconds(5)));

    topBar.showDeviceInfo();
    topBar.showCloudAccount();
    EXPECT_TRUE(studio->showsDeviceInfo());
    EXPECT_TRUE(studio->showsCloudAccount());
    topBar.quitApplication();
    EXPECT_EQ(terminations, 1);
}

}  // namespace
