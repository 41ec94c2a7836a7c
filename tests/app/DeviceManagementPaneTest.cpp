/*
 * Drives the my-devices pane inside the whole settings root with clicks: list, device page, back
 * to the list, and out. After each click the root model's two flags, showsMyDevices and
 * showsDeviceDetail, are compared with the items that exist.
 */
#include "RecordingAgentLinkControl.h"
#include "SettingsRootScene.h"
#include "keyboard/SimulatedLink.h"

#include <gtest/gtest.h>

// The settings root's my-devices pane: the card opens the device page in its card
// layout, "返回" shows the list again and "关闭" leaves the pane through the root.
TEST(DeviceManagementPane, TheRootsPaneOpensTheCardLayoutBackShowsTheListAndCloseLeaves)
{
    SimulatedLink sim;
    // Has to come before create, so the link stays unconnected and the list shows the empty hint
    // and a dash for the name.
    sim.transport.setConnectFailure(QStringLiteral("out of range"));
    sim.create();
    // Declared before the scene, like the link, so both outlive the QML that refers to them.
    RecordingAgentLinkControl control;
    SettingsRootScene scene;
    scene.load(QSize(1180, 900), {{"agentLink", QVariant::fromValue<QObject*>(&control)},
                                  {"bleManager", QVariant::fromValue<QObject*>(sim.link.get())}});
    sim.settle();
    QMetaObject::invokeMethod(scene.model(), "openMyDevices", Q_ARG(bool, false));
    scene.settle();
    ASSERT_TRUE(scene.item("deviceList"));
    EXPECT_TRUE(scene.item("emptyHint"));
    EXPECT_EQ(scene.item("cardName")->property("text").toString(), "—");

    scene.click(scene.item("deviceCard"));
    EXPECT_TRUE(scene.model()->property("showsDeviceDetail").toBool());
    QQuickItem* page = scene.item("devicePage");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("chrome").toString(), "settingsCards");
    EXPECT_TRUE(scene.item("cardsBody"));

    scene.click(scene.item("backButton"));
    // Back clears the detail flag alone; the pane itself stays until close.
    EXPECT_TRUE(scene.model()->property("showsMyDevices").toBool());
    EXPECT_FALSE(scene.model()->property("showsDeviceDetail").toBool());
    EXPECT_TRUE(scene.item("deviceList"));

    scene.click(scene.item("closeButton"));
    EXPECT_FALSE(scene.model()->property("showsMyDevices").toBool());
}
