#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"

#include "app/agent/QivletAgentStatusPaneModel.h"

#include "SettingsRootScene.h"
#include "support/WaitUntil.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)

namespace {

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
    QString shownTitle()
    {
        if (statusPane())
            return item("statusPaneTitle")->property("text").toString();
        QQuickItem* title = item("scaffoldTitle");
        return title ? title->property("text").toString() : QString();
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
    click("agentSegment_status");
    EXPECT_EQ(control.calls, QStringList{"refresh"});
    EXPECT_FALSE(item("installedRow"));

    expandAdvanced();
    EXPECT_TRUE(statusPane()->property("showAdvanced").toBool());
    ASSERT_TRUE(item("installedRow"));
    EXPECT_EQ(item("workModeRow")->findChild<QQuickItem*>("statusRowValue")->property("text").toString(), "Mode 0");

    click("agentSegment_assistant");
    click("agentSegment_status");
    EXPECT_FALSE(statusPane()->property("showAdvanced").toBool());
    EXPECT_FALSE(item("installedRow"));
    EXPECT_EQ(control.calls, (QStringList{"refresh", "refresh"}));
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
    EXPECT_EQ(item("readinessDetail")->property("text").toString(), "未安装守护进程 · 蓝牙未交给 Agent");

    control.executablePresent = true;
    control.calls.clear();
    control.publish();
    scene.settle();
    click("linkageButton");
    EXPECT_EQ(control.calls, (QStringList{"refresh", "install"}));

    // Installed and running: stop and uninstall, which asks nothing.
    setState(true, true, BluetoothConnectionOwner::qivletStudio);
    EXPECT_FALSE(item("installButton"));
    control.calls.clear();
    click("startStopButton");
    click("uninstallButton");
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
    for (const char* name : {"linkageButton", "cursorHookButton", "startStopButton", "uninstallButton", "claudeHookButton"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    EXPECT_TRUE(item("ownerSegment_0")->isEnabled());

    // Linked: no linkage button.
    control.operationInProgress = false;
    setState(true, true, BluetoothConnectionOwner::agentDaemon);
    EXPECT_FALSE(item("linkageButton"));
    EXPECT_EQ(item("readinessTitle")->property("text").toString(), "已就绪");
}
