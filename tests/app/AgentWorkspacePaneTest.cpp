#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"

#include "app/agent/QivletAgentAssistantPaneModel.h"
#include "app/agent/QivletAgentStatusPaneModel.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "navigation/PendingStudioSelection.h"
#include "navigation/StudioNavigationRouter.h"
#include "support/ManualStandardScheduler.h"
#include "support/TempHome.h"

#include "SettingsRootScene.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The settings root on the agent tab, over a recording agent link and a keyboard link
// on the simulated keyboard, in a window tall enough for the whole expanded pane.
class AgentWorkspacePaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.create();
        control.executablePresent = false;
        scene.load(QSize(1180, 1800), {{"agentLink", QVariant::fromValue<QObject*>(&control)},
                                       {"bleManager", QVariant::fromValue<QObject*>(sim.link.get())}});
        rootModel()->setProperty("selectedTab", "agent");
        scene.settle();
    }

    QQuickItem* item(const QString& name) { return scene.item(name); }
    QObject* rootModel() const { return scene.model(); }
    QQuickItem* statusPane() { return item("agentStatusPane"); }
    QivletAgentStatusPaneModel* statusModel()
    {
        return statusPane() ? statusPane()->property("model").value<QivletAgentStatusPaneModel*>() : nullptr;
    }
    QQuickItem* assistantPane() { return item("agentAssistantPane"); }
    QivletAgentAssistantPaneModel* conversation()
    {
        return assistantPane() ? assistantPane()->property("model").value<QivletAgentAssistantPaneModel*>() : nullptr;
    }
    // The shown pane by its title ("助手" for the chat, which shows its name instead).
    QString shownTitle()
    {
        if (statusPane())
            return item("statusPaneTitle")->property("text").toString();
        if (assistantPane())
            return QStringLiteral("助手");
        QQuickItem* title = item("generalPaneTitle");
        return title ? title->property("text").toString() : QString();
    }
    // The assistant without its motions, so rows stand where a click lands.
    void showStillAssistant()
    {
        click("agentSegment_assistant");
        ASSERT_TRUE(assistantPane());
        assistantPane()->setProperty("scrollDuration", 0);
        assistantPane()->setProperty("entryDuration", 0);
    }
    QQuickItem* row(int index) { return item(QStringLiteral("chatRow_%1").arg(index)); }
    QQuickItem* inRow(int index, const QString& name)
    {
        QQuickItem* r = row(index);
        return r ? SettingsRootScene::find(r, name) : nullptr;
    }
    void click(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        scene.click(item(name));
    }
    // Opens the advanced section and lets its motion end, so its rows are where a click lands.
    void expandAdvanced()
    {
        click("disclosureHeader");
        ASSERT_TRUE(waitForEvents([&] { return item("advancedSection")->property("openness").toReal() == 1.0; }));
        scene.settle();
    }
    void setState(bool installed, bool running, BluetoothConnectionOwner owner)
    {
        control.installed = installed;
        control.running = running;
        control.owner = owner;
        control.publish();
        scene.settle();
    }

    TempHome home;
    ManualStandardScheduler manual;
    SimulatedLink sim;
    RecordingAgentLinkControl control;
    SettingsRootScene scene;
};

}  // namespace

TEST_F(AgentWorkspacePaneTest, ShowsThePaneOfTheRootsSectionAndSegmentsWriteIt)
{
    EXPECT_EQ(rootModel()->property("agentSection").toString(), "assistant");
    EXPECT_EQ(shownTitle(), "助手");

    click("agentSegment_status");
    EXPECT_EQ(rootModel()->property("agentSection").toString(), "status");
    EXPECT_EQ(shownTitle(), "联动");
    // The pane reads the links the application handed to the root.
    ASSERT_TRUE(statusModel());
    EXPECT_EQ(statusModel()->control(), &control);
    EXPECT_EQ(statusModel()->bleManager(), sim.link.get());

    // The root's section moved from elsewhere (a navigation request).
    rootModel()->setProperty("agentSection", "general");
    scene.settle();
    EXPECT_EQ(shownTitle(), "设置");
    EXPECT_FALSE(statusPane());

    // The segment of the section shown changes nothing.
    click("agentSegment_general");
    EXPECT_EQ(rootModel()->property("agentSection").toString(), "general");
    EXPECT_EQ(shownTitle(), "设置");
}

TEST_F(AgentWorkspacePaneTest, EachShowingOfTheStatusPaneRefreshesOnceAndStartsCollapsed)
{
    // The assistant, shown first, refreshed on its showing.
    EXPECT_EQ(control.calls, QStringList{"refresh"});
    control.calls.clear();
    click("agentSegment_status");
    EXPECT_EQ(control.calls, QStringList{"refresh"});
    EXPECT_FALSE(item("installedRow"));

    expandAdvanced();
    EXPECT_TRUE(statusPane()->property("showAdvanced").toBool());
    ASSERT_TRUE(item("installedRow"));
    // Nobody holds the keyboard: no mode is known.
    EXPECT_EQ(item("workModeRow")->findChild<QQuickItem*>("statusRowValue")->property("text").toString(), "—");

    click("agentSegment_assistant");
    click("agentSegment_status");
    EXPECT_FALSE(statusPane()->property("showAdvanced").toBool());
    EXPECT_FALSE(item("installedRow"));
    // The assistant pane between refreshed too.
    EXPECT_EQ(control.calls, (QStringList{"refresh", "refresh", "refresh"}));
}

TEST_F(AgentWorkspacePaneTest, ButtonsFollowTheAgentStateAndCallItsOperations)
{
    click("agentSegment_status");
    expandAdvanced();

    // Nothing installed, no executable: the linkage and install buttons show disabled.
    setState(false, false, BluetoothConnectionOwner::qivletStudio);
    ASSERT_TRUE(item("linkageButton"));
    EXPECT_FALSE(item("linkageButton")->isEnabled());
    EXPECT_FALSE(item("installButton")->isEnabled());
    EXPECT_FALSE(item("startStopButton"));
    EXPECT_EQ(item("readinessDetail")->property("text").toString(),
              "未安装守护进程 · 蓝牙未交给 Agent · Claude Code 还没有装 Hook · Cursor 还没有装 Hook · Codex 还没有装 Hook · Kimi CLI 还没有装 Hook");

    control.executablePresent = true;
    control.calls.clear();
    control.publish();
    scene.settle();
    click("linkageButton");
    EXPECT_EQ(control.calls, (QStringList{"refresh", "install"}));

    // Installed and running: stop, and uninstall, which asks first and says that
    // the tools' hooks go too.
    control.claudeHooks = true;
    setState(true, true, BluetoothConnectionOwner::qivletStudio);
    EXPECT_FALSE(item("installButton"));
    control.calls.clear();
    click("startStopButton");
    click("uninstallButton");
    EXPECT_EQ(control.calls, QStringList{"stop"});
    ASSERT_TRUE(item("alertMessage"));
    EXPECT_TRUE(item("alertMessage")->property("text").toString().contains("移除 Claude 里的 Qivlet Hook"));
    click("alertButton_取消");
    EXPECT_FALSE(item("alertMessage"));
    EXPECT_EQ(control.calls, QStringList{"stop"});
    click("uninstallButton");
    click("alertButton_卸载");
    EXPECT_FALSE(item("alertMessage"));
    EXPECT_EQ(control.calls, (QStringList{"stop", "uninstall"}));

    // The daemon's owner segment hands Bluetooth over.
    control.calls.clear();
    click("ownerSegment_1");
    EXPECT_EQ(control.calls, QStringList{"setBluetoothConnectionOwner:agentDaemon"});

    // An operation in progress: spinners show, the buttons that watch it are off,
    // the owner picker stays on.
    control.operationInProgress = true;
    control.publish();
    scene.settle();
    EXPECT_TRUE(item("linkageSpinner"));
    EXPECT_TRUE(item("daemonSpinner"));
    for (const char* name : {"linkageButton", "mainHookButton", "startStopButton", "uninstallButton", "codexHookButton"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    EXPECT_TRUE(item("ownerSegment_0")->isEnabled());

    // Linked, every tool's hooks current: no linkage button.
    control.operationInProgress = false;
    control.cursorHooks = control.codexHooks = control.kimiHooks = control.codexTrusted = true;
    setState(true, true, BluetoothConnectionOwner::agentDaemon);
    EXPECT_FALSE(item("linkageButton"));
    EXPECT_EQ(item("readinessTitle")->property("text").toString(), "已就绪");
}

TEST_F(AgentWorkspacePaneTest, TheAssistantChatsThroughChipsLinksAndTheDraft)
{
    showStillAssistant();
    ASSERT_TRUE(conversation());
    EXPECT_EQ(conversation()->control(), &control);
    EXPECT_EQ(item("assistantStatusText")->property("text").toString(), "联动未就绪 · 可说「一键启用联动」");
    EXPECT_TRUE(item("assistantLinkageTip")->property("isActive").toBool());
    // The greeting with its three links.
    ASSERT_TRUE(inRow(0, "followUpLink_2"));
    EXPECT_FALSE(item("chatRow_1"));

    control.calls.clear();
    click("assistantChip_status");
    ASSERT_TRUE(row(2));
    EXPECT_TRUE(inRow(1, "userBubble"));
    // Pending: the dots, no links, a working header.
    EXPECT_TRUE(inRow(2, "typingIndicator"));
    EXPECT_FALSE(inRow(2, "followUpLinks"));
    EXPECT_EQ(inRow(2, "replyAvatar")->property("markStyle").toString(), "busy");
    EXPECT_EQ(item("assistantHeaderMark")->property("markStyle").toString(), "busy");
    EXPECT_EQ(item("assistantStatusText")->property("text").toString(), "正在处理…");

    manual.scheduler.advance(280ms);
    scene.settle();
    EXPECT_FALSE(inRow(2, "typingIndicator"));
    EXPECT_TRUE(inRow(2, "replyText")->property("text").toString().startsWith("当前联动："));
    EXPECT_EQ(inRow(2, "replyAvatar")->property("markStyle").toString(), "idleBreathe");
    ASSERT_TRUE(inRow(2, "followUpLink_1"));

    // A link sends its text as shown; the draft is sent trimmed by the button.
    scene.click(inRow(2, "followUpLink_0"));
    ASSERT_TRUE(row(3));
    EXPECT_EQ(conversation()->messages()[3].text, "一键启用联动");
    manual.scheduler.advance(280ms);
    scene.settle();

    // A new showing, a new conversation.
    click("agentSegment_status");
    showStillAssistant();
    EXPECT_FALSE(item("chatRow_1"));
    EXPECT_FALSE(item("assistantSendButton")->isEnabled());
    conversation()->setDraft("  停止 Agent ");
    scene.settle();
    EXPECT_EQ(item("assistantDraftField")->property("text").toString(), "  停止 Agent ");
    ASSERT_TRUE(item("assistantSendButton")->isEnabled());
    control.calls.clear();
    click("assistantSendButton");
    EXPECT_EQ(conversation()->messages()[1].text, "停止 Agent");
    EXPECT_EQ(item("assistantDraftField")->property("text").toString(), "");
    EXPECT_TRUE(control.calls.contains("stop"));
}

TEST_F(AgentWorkspacePaneTest, TheNewestMessageIsScrolledIntoViewAndThePetFollowsItsAppearance)
{
    showStillAssistant();
    for (int i = 0; i < 6; ++i)
        click("assistantChip_status");
    manual.scheduler.advance(280ms);
    scene.settle();
    auto* list = item("assistantMessageList");
    ASSERT_TRUE(waitForEvents([&] { return list->property("atYEnd").toBool(); }));
    EXPECT_GT(list->property("contentHeight").toReal(), list->height());

    NimboBarPetAppearance appearance;
    appearance.statusOverrides.insert("idle", NimboBarPetStatusOverride{QStringLiteral("☂"), std::nullopt});
    NimboBarPetAppearanceSettings::setAppearance(appearance);
    scene.settle();
    EXPECT_EQ(item("assistantHeaderMark")->property("glyph").toString(), "☂");
    EXPECT_EQ(inRow(12, "replyAvatar")->property("glyph").toString(), "☂");

    // The brush opens the general section.
    click("assistantAppearanceButton");
    EXPECT_EQ(rootModel()->property("agentSection").toString(), "general");
}

TEST_F(AgentWorkspacePaneTest, TheGeneralPaneOpensCollapsedAndItsRowsPostTheirWays)
{
    click("agentSegment_general");
    ASSERT_TRUE(item("agentGeneralPane"));
    EXPECT_TRUE(item("petAppearanceEditor"));
    EXPECT_FALSE(item("generalApproveKeyRow"));
    item("agentGeneralPane")->setProperty("animationDuration", 0);
    click("generalMoreHeader");
    ASSERT_TRUE(item("generalApproveKeyRow"));

    struct Case {
        const char* row;
        QStringList names;
        QList<QVariantMap> infos;
    };
    const QString tab = QStringLiteral("lab.morvu.qivletconfig.settingsSelectTab");
    const QString part = QStringLiteral("lab.morvu.qivletconfig.studioSelectPart");
    const QVariantMap hardware{{"tab", "hardware"}};
    for (const Case& c : {Case{"generalModeRow", {tab}, {hardware}},
                          Case{"generalApproveKeyRow", {tab, part}, {hardware, {{"part", "key2"}}}},
                          Case{"generalVoiceKeyRow", {tab, part}, {hardware, {{"part", "key1"}}}}}) {
        SCOPED_TRACE(c.row);
        NotificationCenter center;
        QSignalSpy posted(&center, &NotificationCenter::posted);
        StudioNavigationRouter::setCenter(&center);
        click(c.row);
        StudioNavigationRouter::setCenter(nullptr);
        QStringList names;
        QList<QVariantMap> infos;
        for (const QList<QVariant>& p : posted) {
            names << p[0].toString();
            infos << p[1].toMap();
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(infos, c.infos);
    }

    // The keys wait for a studio that the tab switch would create.
    EXPECT_EQ(PendingStudioSelection::take(), "key1");

    // Shown again, the section is collapsed again.
    click("agentSegment_assistant");
    click("agentSegment_general");
    EXPECT_FALSE(item("generalApproveKeyRow"));
}

// What the agent reports of an action taken on this tab (the linkage that could not
// start the daemon) shows here at once, in one alert, and its button dismisses it.
TEST_F(AgentWorkspacePaneTest, TheAgentsReportShowsAtOnceInOneAlert)
{
    click("agentSegment_status");
    EXPECT_FALSE(item("alertButton_好"));
    control.onCall = [this](const QString& name) {
        if (name == "dismissAgentUserAlert") {
            control.alert.reset();
            control.publish();
        }
    };
    const QString report = QStringLiteral("Agent 已安装但未能启动，已临时由 App 直接连接键盘。");
    control.alert = report;
    control.publish();
    scene.settle();
    ASSERT_TRUE(item("alertButton_好"));
    EXPECT_EQ(item("alertMessage")->property("text").toString(), report);
    EXPECT_FALSE(item("alertDetailsButton")) << "no details, no disclosure";
    click("alertButton_好");
    EXPECT_EQ(control.calls.count("dismissAgentUserAlert"), 1);
    scene.settle();
    EXPECT_FALSE(item("alertButton_好"));

    // One raised while another section shows is there on arrival.
    click("agentSegment_assistant");
    control.alert = report;
    control.publish();
    scene.settle();
    EXPECT_TRUE(item("alertButton_好"));
    click("alertButton_好");
    scene.settle();

    // The tool's own words stay behind "详情" until asked for, and closed at the next alert.
    control.alert = report;
    control.alertDetails = QStringLiteral("systemctl --user：\nFailed to connect to bus: No medium found");
    control.publish();
    scene.settle();
    ASSERT_TRUE(item("alertDetailsButton"));
    EXPECT_FALSE(item("alertDetailsText"));
    click("alertDetailsButton");
    ASSERT_TRUE(item("alertDetailsText"));
    EXPECT_EQ(item("alertDetailsText")->property("text").toString(), control.alertDetails);
    EXPECT_FALSE(item("alertMessage")->property("text").toString().contains("No medium"));
    click("alertButton_好");
    scene.settle();

    // Long details scroll within their box, which ends at their last line.
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("Kimi CLI：第 %1 行的说明，足够长，会在盒子的宽度里折成两行或更多行。").arg(i);
    control.alert = report;
    control.alertDetails = lines.join('\n');
    control.publish();
    scene.settle();
    click("alertDetailsButton");
    scene.settle();
    const QQuickItem* details = item("alertDetails");
    const QQuickItem* detailsText = item("alertDetailsText");
    ASSERT_TRUE(details && detailsText);
    EXPECT_LE(details->height(), 161.0);
    EXPECT_NEAR(details->property("contentHeight").toReal(), detailsText->property("contentHeight").toReal(), 1.0);
    EXPECT_NEAR(detailsText->height(), detailsText->property("contentHeight").toReal(), 1.0);
    click("alertButton_好");
    scene.settle();
    control.alert = report;
    control.publish();
    scene.settle();
    EXPECT_FALSE(item("alertDetailsText")) << "a new alert opens with its details closed";
    click("alertButton_好");
    scene.settle();

    // A report that comes while the pane asks whether to uninstall waits for the answer,
    // so Escape and the buttons answer the question, not a report laid over it.
    control.alertDetails.clear();
    click("agentSegment_status");
    expandAdvanced();
    setState(true, true, BluetoothConnectionOwner::agentDaemon);
    click("uninstallButton");
    ASSERT_TRUE(item("alertButton_取消"));
    control.alert = report;
    control.publish();
    scene.settle();
    EXPECT_FALSE(item("alertButton_好")) << "the report waits while the question is open";
    click("alertButton_取消");
    scene.settle();
    EXPECT_FALSE(item("alertButton_取消"));
    ASSERT_TRUE(item("alertButton_好")) << "and shows once it is answered";
    EXPECT_EQ(item("alertMessage")->property("text").toString(), report);
}
