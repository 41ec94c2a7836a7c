#include "../ui/TestAppearance.h"
#include "AccountPageFixture.h"
#include "RecordingAgentLinkControl.h"
#include "SettingsPageServices.h"
#include "SettingsRootScene.h"
#include "UserCenterPageScene.h"

#include "foundation/NotificationCenter.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The settings page alone in a window tall enough for every group open.
class SettingsPageView : public ::testing::Test {
protected:
    void SetUp() override { scene.loadPage("QivletUserCenterSettingsContent", QSize(620, 1600)); }
    void settle() { scene.settle(); }
    QQuickItem* item(const QString& name) { return scene.item(name); }
    QObject* model() const { return scene.model(); }
    // Opens the group by its header and waits for its motion to end.
    void open(const char* group)
    {
        scene.click(item(QStringLiteral("settingsGroupHeader_") + QLatin1String(group)));
        QQuickItem* section = item(QStringLiteral("settingsGroup_") + QLatin1String(group));
        ASSERT_TRUE(section);
        ASSERT_TRUE(waitForEvents([&] { return section->property("openness").toDouble() == 1; }, 10s));
        settle();
    }

    TestAppearance appearance;
    SettingsPageServices services;
    AccountPageFixture fixture;
    UserCenterPageScene scene;
};

}  // namespace

TEST_F(SettingsPageView, TheKeyFieldHidesTheKeyUntilRevealedAndTakesNoPrediction)
{
    open("services");
    QQuickItem* field = item("apiKeyField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("echoMode").toInt(), 2) << "TextInput.Password";
    const int hints = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    EXPECT_EQ(field->property("inputMethodHints").toInt() & hints, hints);
    EXPECT_TRUE(field->property("placeholderText").toString().endsWith(QStringLiteral("…")));

    model()->setProperty("apiKeyDraft", "sk-typed");
    settle();
    EXPECT_EQ(field->property("text"), "sk-typed");
    scene.click(item("apiKeyRevealButton"));
    settle();
    EXPECT_EQ(field->property("echoMode").toInt(), 0);
    EXPECT_EQ(field->property("text"), "sk-typed") << "the field keeps its text";
    scene.click(item("apiKeyRevealButton"));
    settle();
    EXPECT_EQ(field->property("echoMode").toInt(), 2);
}

TEST_F(SettingsPageView, TheCleanupSwitchSpringsBackWhenRefusedAndFollowsTheClientAfterwards)
{
    open("services");
    QSignalSpy accountAsked(model(), SIGNAL(openAccountRequested()));
    QQuickItem* row = item("qivTypeToggleRow");
    ASSERT_TRUE(row);
    QQuickItem* toggle = SettingsRootScene::find(row, "rowSwitch");
    EXPECT_TRUE(item("qivTypeSignInButton"));

    scene.click(toggle);
    settle();
    EXPECT_EQ(accountAsked.count(), 1);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(row->property("isOn").toBool());
    EXPECT_FALSE(fixture.optimizer->isEnabled());

    fixture.account->applyProfile(QJsonObject{{"phone", "13800138000"}});
    settle();
    EXPECT_FALSE(item("qivTypeSignInButton")) << "signed in: no way to the account";
    scene.click(toggle);
    settle();
    EXPECT_TRUE(fixture.optimizer->isEnabled());
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_EQ(item("qivTypeStatusLine")->property("text"), fixture.optimizer->statusMessage());
    fixture.optimizer->setEnabled(false);
    settle();
    EXPECT_FALSE(toggle->property("checked").toBool()) << "still bound to the client";
    EXPECT_EQ(accountAsked.count(), 1);
}

TEST_F(SettingsPageView, TheOwnerSegmentsPickThroughTheAgentLinkAndShowItsOwner)
{
    RecordingAgentLinkControl link;
    scene.root()->setProperty("agentLink", QVariant::fromValue<QObject*>(&link));
    open("deviceLinkage");
    QQuickItem* studio = item("bluetoothOwnerSegment_qivletStudio");
    QQuickItem* daemon = item("bluetoothOwnerSegment_agentDaemon");
    ASSERT_TRUE(studio && daemon);
    EXPECT_EQ(studio->property("text"), "Qivlet Studio");
    EXPECT_TRUE(studio->property("selected").toBool());
    scene.click(daemon);
    scene.click(studio);
    EXPECT_EQ(link.calls, QStringList({"setBluetoothConnectionOwner:agentDaemon", "setBluetoothConnectionOwner:qivletStudio"}));
    link.owner = BluetoothConnectionOwner::agentDaemon;
    link.publish();
    settle();
    EXPECT_TRUE(daemon->property("selected").toBool());
    EXPECT_EQ(item("bluetoothOwnerDescription")->property("text"), model()->property("ownerDescription"));
}

TEST_F(SettingsPageView, TheTipsRequestOpensThePermissionsAtOnce)
{
    QQuickItem* section = item("settingsGroup_permissions");
    ASSERT_TRUE(section);
    EXPECT_FALSE(item("permissionsCard"));
    StudioNavigationRouter::center().post(QString::fromLatin1(NavigationNotifications::expandUserCenterPermissions));
    settle();
    EXPECT_EQ(section->property("openness").toDouble(), 1) << "no motion";
    EXPECT_TRUE(item("permissionsCard"));
    EXPECT_TRUE(item("permissionRow_microphone"));
    EXPECT_TRUE(item("privacyCard"));
}
