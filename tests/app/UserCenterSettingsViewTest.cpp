/*
 * Drives the user centre's settings page by clicking its QML items, found by object name, and
 * checks both the items and the objects behind them. The fixture loads the page alone; a test
 * opens the group it needs before looking up the rows inside, then acts, lets the scene settle and
 * compares. State has to travel both ways: clicks must reach the model, the optimizer or the agent
 * link, and changes made on those must come back into the items. The tip test also works on the
 * standard defaults and the shared tip controller, which are not part of the fixture.
 */
#include "../ui/TestAppearance.h"
#include "AccountPageFixture.h"
#include "RecordingAgentLinkControl.h"
#include "SettingsPageServices.h"
#include "SettingsRootScene.h"
#include "UserCenterPageScene.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"
#include "support/CoachTipsUnlocked.h"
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
        // Header and section share the group's suffix: "services" gives
        // settingsGroupHeader_services and settingsGroup_services.
        scene.click(item(QStringLiteral("settingsGroupHeader_") + QLatin1String(group)));
        QQuickItem* section = item(QStringLiteral("settingsGroup_") + QLatin1String(group));
        // A fatal assertion in a helper ends the helper and not the test that called it, so tests
        // still have to check the items they fetch after open().
        ASSERT_TRUE(section);
        ASSERT_TRUE(waitForEvents([&] { return section->property("openness").toDouble() == 1; }, 10s));
        settle();
    }

    // Members go in reverse order of declaration: the scene is last, so its page is torn down
    // while the account and the services it uses still exist.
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
    // Masking with both flags and comparing with the same mask demands that both are set and lets
    // the field carry further hints.
    const int hints = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    EXPECT_EQ(field->property("inputMethodHints").toInt() & hints, hints);
    EXPECT_TRUE(field->property("placeholderText").toString().endsWith(QStringLiteral("…")));

    // The draft is written on the model and not typed, so the text below shows that the field
    // follows the model.
    model()->setProperty("apiKeyDraft", "sk-typed");
    settle();
    EXPECT_EQ(field->property("text"), "sk-typed");
    scene.click(item("apiKeyRevealButton"));
    settle();
    // 0 is TextInput.Normal, the plain display; the second click must lead back to 2.
    EXPECT_EQ(field->property("echoMode").toInt(), 0);
    EXPECT_EQ(field->property("text"), "sk-typed") << "the field keeps its text";
    scene.click(item("apiKeyRevealButton"));
    settle();
    EXPECT_EQ(field->property("echoMode").toInt(), 2);
}

TEST_F(SettingsPageView, TheCleanupSwitchSpringsBackWhenRefusedAndFollowsTheClientAfterwards)
{
    open("services");
    // Set up before the first click, the spy counts requests for the whole test: one from the
    // refused switch, and still one at the end, so the accepted switch asked for nothing.
    QSignalSpy accountAsked(model(), SIGNAL(openAccountRequested()));
    QQuickItem* row = item("qivTypeToggleRow");
    ASSERT_TRUE(row);
    QQuickItem* toggle = SettingsRootScene::find(row, "rowSwitch");
    EXPECT_TRUE(item("qivTypeSignInButton"));

    // Signed out, the click may only ask for the account. Switch, row and optimizer are checked
    // one by one, because a switch that flips itself could show on while the client stays off.
    scene.click(toggle);
    settle();
    EXPECT_EQ(accountAsked.count(), 1);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(row->property("isOn").toBool());
    EXPECT_FALSE(fixture.optimizer->isEnabled());

    // Applying a profile with a phone number signs the account in directly, with no server answer
    // to prepare.
    fixture.account->applyProfile(QJsonObject{{"phone", "13800138000"}});
    settle();
    EXPECT_FALSE(item("qivTypeSignInButton")) << "signed in: no way to the account";
    scene.click(toggle);
    settle();
    EXPECT_TRUE(fixture.optimizer->isEnabled());
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_EQ(item("qivTypeStatusLine")->property("text"), fixture.optimizer->statusMessage());
    // Changed at the client after a click has turned the switch on: had that click replaced the
    // binding with a plain value, the switch would stay on here.
    fixture.optimizer->setEnabled(false);
    settle();
    EXPECT_FALSE(toggle->property("checked").toBool()) << "still bound to the client";
    EXPECT_EQ(accountAsked.count(), 1);
}

TEST_F(SettingsPageView, TheOwnerSegmentsPickThroughTheAgentLinkAndShowItsOwner)
{
    // The recorder becomes the page's agentLink and keeps what it is asked as "method:value"
    // strings, in order.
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
    // The last click was on the studio segment, so a selected daemon segment can come only from
    // the owner the link publishes.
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
    // The section exists while closed but its cards do not, so a null card tells that the group
    // has not been opened.
    EXPECT_FALSE(item("permissionsCard"));
    // Posted in place of a header click. After a click open() has to wait for the motion; here one
    // settle must be enough to find the group fully open and its cards made.
    StudioNavigationRouter::center().post(QString::fromLatin1(NavigationNotifications::expandUserCenterPermissions));
    settle();
    EXPECT_EQ(section->property("openness").toDouble(), 1) << "no motion";
    EXPECT_TRUE(item("permissionsCard"));
    EXPECT_TRUE(item("permissionRow_microphone"));
    EXPECT_TRUE(item("privacyCard"));
}

// The permissions tip lies under the closed group's header in room of its own: no
// group below takes its buttons' clicks, it covers no row, and it is there only while
// the group it points at is closed.
TEST_F(SettingsPageView, ThePermissionsTipMakesRoomUnderTheClosedGroupAndItsButtonsActOnIt)
{
    UserDefaults& defaults = UserDefaults::standard();
    // Kept in a named local so that it lasts to the end of the test; an unnamed temporary would be
    // gone before the tip is looked at.
    const CoachTipsUnlocked tips;
    QQuickItem* tip = item("permissionsTip");
    ASSERT_TRUE(tip);
    ASSERT_TRUE(waitForEvents([&] { return tip->property("bubbleShown").toBool(); }, 10s));
    // In place: its slide in has ended (until then it stands higher, over the header).
    ASSERT_TRUE(waitForEvents([&] { settle(); return item("dismissButton") && tip->property("shown").toDouble() == 1; }, 10s));
    settle();
    const auto rect = [](QQuickItem* i) { return SettingsRootScene::sceneRect(i); };
    QQuickItem* dismiss = item("dismissButton");
    // Scene y grows downwards: the header's bottom lies above the dismiss button, and the bubble's
    // bottom above the next group's header.
    EXPECT_GT(rect(dismiss).top(), rect(item("settingsGroupHeader_permissions")).bottom());
    EXPECT_LT(rect(item("featureCoachTipBubble")).bottom(), rect(item("settingsGroupHeader_services")).top())
        << "the groups below make room";

    // Its shortcut opens the group, which ends the tip; a closed group brings it back.
    scene.click(item("primaryButton"));
    ASSERT_TRUE(waitForEvents([&] { return item("permissionsCard") != nullptr; }, 10s));
    EXPECT_TRUE(FeatureCoachTipStore::isSeen(FeatureCoachTipID::userCenterPermissions, defaults));
    EXPECT_FALSE(tip->property("bubbleShown").toBool());
    // Clears the seen flag so that the open group is the one reason left for the tip to stay away;
    // the refresh makes the controller decide again.
    FeatureCoachTipStore::resetAllSeen(defaults);
    FeatureCoachTipController::shared().refreshInterested();
    settle();
    EXPECT_FALSE(tip->property("bubbleShown").toBool()) << "the group is open";
    // The same header now closes the group, and with the flag still cleared the tip returns.
    scene.click(item("settingsGroupHeader_permissions"));
    ASSERT_TRUE(waitForEvents([&] { return tip->property("bubbleShown").toBool(); }, 10s));

    // "知道了" dismisses it for good.
    // In place: its slide in has ended (until then it stands higher, over the header).
    ASSERT_TRUE(waitForEvents([&] { settle(); return item("dismissButton") && tip->property("shown").toDouble() == 1; }, 10s));
    scene.click(item("dismissButton"));
    EXPECT_TRUE(FeatureCoachTipStore::isSeen(FeatureCoachTipID::userCenterPermissions, defaults));
    EXPECT_FALSE(tip->property("bubbleShown").toBool());
    // The services group comes next below the tip, so a click that fell through would have
    // expanded it.
    QObject* services = model()->property("servicesGroup").value<QObject*>();
    EXPECT_FALSE(services->property("expanded").toBool()) << "the click reached the tip, not the group beneath";
}
