/*
 * Checks what the lever inspector shows and what its buttons do. Its answers come from two sources
 * the tests control separately: the link's live state, which gives the lever position and the
 * approval warning, and the fake agent, whose flags decide the checklist and the buttons. Most
 * tests keep the keyboard offline so that no status frame changes the lever meanwhile. The others
 * connect the simulated keyboard, or build a second studio to compare the presentations.
 */
#include "StudioFixture.h"

#include "keyboard/QivletLiveState.h"
#include "studio/StudioLeverInspector.h"

namespace {

using namespace std::chrono_literals;

class StudioLeverInspectorTest : public StudioFixture {
protected:
    // Looked up through the studio at each call, because makeStudio() may be called again within a
    // test and the inspector has to be the new studio's.
    StudioLeverInspector& lever() { return *studio->leverInspector(); }
    QivletLiveState& live() { return *sim.link->liveState(); }
    QivletStudioViewModel& offlineStudio(QivletStudioPresentation presentation = QivletStudioPresentation::embeddedClient)
    {
        // Comes before the studio is built, so that it finds no keyboard to connect to.
        sim.keyboard.setAdvertising(false);
        return makeStudio(presentation);
    }
    // Sets all four flags first and then sends one signal. The inspector thus sees a complete
    // state, and a test can count one change per call.
    void setAgent(bool installed, bool running, bool hooks, bool studioOwns)
    {
        agent.installed = installed;
        agent.running = running;
        agent.hooks = hooks;
        agent.studioOwnsBluetooth = studioOwns;
        emit agent.isInstalledChanged();
    }
};

// The title and the dot use the position being shown, which an override can change ahead of the
// keyboard. The warning uses the byte the keyboard reported, so the two may disagree.
TEST_F(StudioLeverInspectorTest, PositionFollowsTheShownLeverAndTheWarningTheKeyboardsOwnByte)
{
    offlineStudio();
    // Nothing known: the shown lever is 1, but the link's byte starts at 0.
    EXPECT_EQ(lever().positionTitle(), QStringLiteral("手动批准"));
    EXPECT_EQ(lever().positionDotColor(), QStringLiteral("indigo"));
    EXPECT_TRUE(lever().showsAutoApprovalWarning());

    struct Case {
        int shown;
        const char* title;
        const char* dot;
    };
    // Only 0 means automatic; 1 and 2 both read as manual. The warning stays in all three rows,
    // because an override does not touch the link's own byte, which is still 0.
    for (const Case& c : {Case{0, "自动批准", "green"}, Case{1, "手动批准", "indigo"}, Case{2, "手动批准", "indigo"}}) {
        live().setOptimisticSwitchOverride(c.shown);
        EXPECT_EQ(lever().positionTitle(), QString::fromUtf8(c.title)) << c.shown;
        EXPECT_EQ(lever().positionDotColor(), QLatin1String(c.dot)) << c.shown;
        EXPECT_TRUE(lever().showsAutoApprovalWarning()) << c.shown;
    }
}

// The counterpart with a real link: here the position arrives in status frames, so title and
// warning change together.
TEST_F(StudioLeverInspectorTest, TheWarningGoesWhenAStatusFrameReportsManualAndComesBackWithAutomatic)
{
    // Set before connecting, so that the first reported position is already manual and the warning
    // is gone when the studio is built.
    sim.keyboard.moveLever(1);
    sim.connected();
    makeStudio();
    QSignalSpy changed(&lever(), &StudioLeverInspector::changed);
    EXPECT_FALSE(lever().showsAutoApprovalWarning());
    EXPECT_EQ(lever().positionTitle(), QStringLiteral("手动批准"));

    sim.keyboard.moveLever(0);
    // Moving the lever changes the simulated keyboard alone. Time has to pass until a status frame
    // carries the new position to the link.
    sim.run(2s);
    EXPECT_TRUE(lever().showsAutoApprovalWarning());
    EXPECT_EQ(lever().positionTitle(), QStringLiteral("自动批准"));
    EXPECT_GE(changed.count(), 1);
}

TEST_F(StudioLeverInspectorTest, ReadinessDecidesTheChecklistAndTheButtons)
{
    offlineStudio();
    const QString longHelp = QStringLiteral(
        "当前由本 App 占用蓝牙。请打开下方「设备信息…」，在「蓝牙连接」里选「由 Agent 占用」后再启 Agent；"
        "与设备信息里「启动」按钮规则一致。");
    const QString shortHelp =
        QStringLiteral("与「设备信息 · Agent」中的启动相同，由 systemd 用户单元（systemctl --user start）启动 qivletconfig-agent。");
    struct Case {
        bool installed, running, hooks, studioOwns;
        // In the order of the checklist rows: installed, running, hooks. An empty list stands for
        // the ready state, where no checklist is shown.
        QList<bool> ticks;  // empty: no checklist
        bool install, start, startEnabled, deviceInfo;
    };
    // The columns follow from the flags. Install shows while the agent is not installed, and start
    // while it is installed but not running. Start is enabled unless the studio owns Bluetooth,
    // whether or not the button shows: the first row has it hidden but enabled. The device info
    // button goes away once everything is ready.
    const Case cases[] = {
        {false, false, false, false, {false, false, false}, true, false, true, true},
        {true, false, true, true, {true, false, true}, false, true, false, true},
        {true, false, false, false, {true, false, false}, false, true, true, true},
        {true, true, false, true, {true, true, false}, false, false, false, true},
        // The socket alone ticks the row, whoever holds the keyboard.
        {false, true, true, true, {false, true, true}, true, false, false, true},
        {true, true, true, false, {}, false, false, true, false},
    };
    QSignalSpy changed(&lever(), &StudioLeverInspector::changed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.installed << c.running << c.hooks << c.studioOwns);
        setAgent(c.installed, c.running, c.hooks, c.studioOwns);
        const bool ready = c.ticks.isEmpty();
        EXPECT_EQ(lever().isReady(), ready);
        EXPECT_EQ(lever().readinessSymbol(), ready ? "checkmark.seal.fill" : "exclamationmark.circle.fill");
        EXPECT_EQ(lever().readinessColor(), ready ? "green" : "orange");
        EXPECT_EQ(lever().readinessText(), ready ? QStringLiteral("Agent 就绪：Claude / Cursor / Codex / Kimi 可随拨杆走批准。")
                                                 : QStringLiteral("需先安装 Agent 与 Hook，并把蓝牙交给 Agent；否则仅为状态显示。"));
        const auto rows = lever().checklist();
        // An assertion, because the rows are indexed next and a shorter list would be read past
        // its end.
        ASSERT_EQ(rows.size(), c.ticks.size());
        if (!ready) {
            EXPECT_EQ(rows[0].label, QStringLiteral("systemd 用户单元已安装"));
            EXPECT_EQ(rows[1].label, QStringLiteral("Agent 已连接蓝牙"));
            EXPECT_EQ(rows[2].label, QStringLiteral("Claude / Cursor / Codex / Kimi Hook 已配置"));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(rows[i].ok, c.ticks[i]) << i;
        }
        EXPECT_EQ(lever().showsInstallButton(), c.install);
        EXPECT_EQ(lever().showsStartButton(), c.start);
        EXPECT_EQ(lever().startButtonEnabled(), c.startEnabled);
        EXPECT_EQ(lever().startButtonHelp(), c.startEnabled ? shortHelp : longHelp);
        EXPECT_EQ(lever().showsDeviceInfoButton(), c.deviceInfo);
    }
    // The spy was created before the loop, and each row calls setAgent() once. An exact match
    // means one change signal per agent update, none lost or doubled.
    EXPECT_EQ(changed.count(), std::size(cases));
}

TEST_F(StudioLeverInspectorTest, ButtonsCallTheAgentManagerOnceEach)
{
    offlineStudio();
    // Building the studio already made calls to the agent. They are dropped so that the list holds
    // the button presses alone.
    agent.calls.clear();
    lever().install();
    lever().start();
    lever().start();
    // The second start is passed on like the first. The inspector does not merge repeated presses.
    EXPECT_EQ(agent.calls, (QStringList{"install", "start", "start"}));
}

// The embedded client asks its host to open the device page by posting a notification, while the
// standalone studio shows its own sheet. Each half also checks that the other way was not taken.
TEST_F(StudioLeverInspectorTest, DeviceInfoOpensTheDevicePageWhenEmbeddedAndTheSheetOtherwise)
{
    QList<QVariantMap> opened;
    sim.notifications.observe(QStringLiteral("lab.morvu.qivletconfig.openMyDevices"), nullptr,
                              [&](const QVariantMap& info) { opened << info; });
    offlineStudio(QivletStudioPresentation::embeddedClient);
    lever().showDeviceInfo();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], (QVariantMap{{"openDeviceDetail", true}}));
    EXPECT_FALSE(studio->showsDeviceInfo());

    makeStudio(QivletStudioPresentation::standalone);
    // Reaches the inspector of the standalone studio just built, since lever() looks it up again.
    lever().showDeviceInfo();
    EXPECT_TRUE(studio->showsDeviceInfo());
    // Still the one notification from the embedded half, as the observer stays registered through
    // both.
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
