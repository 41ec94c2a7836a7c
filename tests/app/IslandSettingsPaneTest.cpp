#include "InstalledSystemSound.h"
#include "SettingsRootScene.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "app/island/QivletIslandAppSettings.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/NavigationNotifications.h"
#include "platform/FakeLoginItemService.h"
#include "platform/FakeTaskbarPresence.h"
#include "support/CoachTipsUnlocked.h"
#include "support/WaitUntil.h"

#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace S = NimboBarIslandAppearanceSettings;

// The settings root on the island tab, in a home of its own with a recording sound.
class IslandSettingsPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.load(QSize(1180, 900));
        selectIslandTab();
    }

    QObject* rootModel() const { return scene.model(); }
    QQuickItem* item(const QString& name) { return scene.item(name); }
    void click(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        scene.click(item(name));
    }
    void selectIslandTab() { click("tabRow_dynamicIsland"); }
    QString route() const { return rootModel()->property("dynamicIslandRoute").toString(); }
    void setRoute(const char* route)
    {
        rootModel()->setProperty("dynamicIslandRoute", route);
        scene.settle();
    }
    QString section() { return item("islandSettingsPane")->property("model").value<QObject*>()->property("configSection").toString(); }
    // The title of the page shown; on the root page, of its section's pane.
    QString shownTitle()
    {
        QQuickItem* title = item("scaffoldTitle");
        return title ? title->property("text").toString() : QString();
    }
    // A page that a loader let go stops following its bindings at once and goes on
    // the next turn of the event loop; this is that turn.
    static void dropLeftPages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    bool tipWanted() const { return FeatureCoachTipController::shared().isInterested(FeatureCoachTipID::islandFirst); }

    InstalledSystemSound f;
    SettingsRootScene scene;
};

}  // namespace

TEST_F(IslandSettingsPaneTest, APickerClickShowsItsSectionAndAReopenedTabStartsAtTheRestingIsland)
{
    EXPECT_EQ(route(), "root");
    EXPECT_EQ(section(), "notchConfig");
    EXPECT_EQ(shownTitle(), "常驻岛配置");
    EXPECT_TRUE(item("islandSegment_notchConfig")->property("selected").toBool());

    // A built section shows its pane; one still standing in, its title.
    struct Segment {
        const char* section;
        const char* title;
        const char* pane;
    };
    const Segment segments[] = {
        {"general", nullptr, "islandGeneralPane"}, {"islandConfig", "展开岛配置", nullptr}, {"islandConfig", "展开岛配置", nullptr}};
    for (const Segment& segment : segments) {
        click(QStringLiteral("islandSegment_") + QLatin1String(segment.section));
        EXPECT_EQ(section(), segment.section);
        if (segment.pane)
            EXPECT_TRUE(item(QLatin1String(segment.pane))) << segment.section;
        else
            EXPECT_EQ(shownTitle(), QString::fromUtf8(segment.title));
        EXPECT_TRUE(item(QStringLiteral("islandSegment_") + QLatin1String(segment.section))->property("selected").toBool());
    }
    EXPECT_FALSE(item("islandSegment_notchConfig")->property("selected").toBool());

    // The route is the root's and survives the tab; the section is the pane's and does not.
    setRoute("sound");
    click("tabRow_hardware");
    selectIslandTab();
    EXPECT_EQ(shownTitle(), "声音详情");
    click("scaffoldBack");
    EXPECT_EQ(route(), "root");
    EXPECT_EQ(section(), "notchConfig");
    EXPECT_EQ(shownTitle(), "常驻岛配置");
}

TEST_F(IslandSettingsPaneTest, BackActionsLeadWhereTheirPageSaysAndTheSectionOutlivesSubPages)
{
    click("islandSegment_islandConfig");
    struct Case {
        const char* route;
        // The titles shown from the route on, one back click after another, to the root page's.
        QStringList titles;
    };
    const Case cases[] = {
        {"keyPadSettings", {"四键键帽", "组件库", "展开岛配置"}},
        {"oledPetSettings", {"OLED Pet", "组件库", "展开岛配置"}},
        {"componentLibrary", {"组件库", "展开岛配置"}},
        {"agentSessions", {"Agent 会话", "展开岛配置"}},
        {"display", {"显示", "展开岛配置"}},
        {"sound", {"声音详情", "展开岛配置"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        setRoute(c.route);
        QStringList titles{shownTitle()};
        while (item("scaffoldBack") && titles.size() < 5) {
            click("scaffoldBack");
            titles << shownTitle();
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(route(), "root");
        EXPECT_EQ(section(), "islandConfig");
    }
}

TEST_F(IslandSettingsPaneTest, TheTabNotificationOpensItsRouteAndAnUnknownOneIsIgnored)
{
    const QString selectTab = QString::fromLatin1(NavigationNotifications::settingsSelectTab);
    NotificationCenter::defaultCenter().post(selectTab, {{"tab", "dynamicIsland"}, {"dynamicIslandRoute", "sound"}});
    scene.settle();
    EXPECT_EQ(shownTitle(), "声音详情");
    ASSERT_TRUE(item("soundRow"));

    NotificationCenter::defaultCenter().post(selectTab, {{"tab", "dynamicIsland"}, {"dynamicIslandRoute", "elsewhere"}});
    scene.settle();
    EXPECT_EQ(route(), "sound");
    EXPECT_EQ(shownTitle(), "声音详情");
}

TEST_F(IslandSettingsPaneTest, TheTipIsWantedOnTheRootPageOnly)
{
    EXPECT_TRUE(tipWanted());
    setRoute("agentSessions");
    dropLeftPages();
    EXPECT_FALSE(tipWanted());
    click("scaffoldBack");
    dropLeftPages();
    EXPECT_TRUE(tipWanted());
    // Another tab: the pane goes, and its anchor with it.
    click("tabRow_hardware");
    dropLeftPages();
    EXPECT_FALSE(tipWanted());
}

// The tip about the two segments stands under the section picker in room of its own:
// it covers none of the segments (「通用」 at the right included) and none of the
// section's controls, which move down to make room and come back when it is dismissed.
TEST_F(IslandSettingsPaneTest, TheTipStandsUnderTheSegmentsAndCoversNothing)
{
    UserDefaults& defaults = UserDefaults::standard();
    const CoachTipsUnlocked tips;
    FeatureCoachTipController::shared().refreshInterested();
    QQuickItem* tip = item("islandFirstTip");
    ASSERT_TRUE(tip);
    ASSERT_TRUE(waitForEvents([&] { scene.settle(); return tip->property("shown").toDouble() == 1; }, 10s));
    scene.settle();
    const auto rect = [](QQuickItem* i) { return SettingsRootScene::sceneRect(i); };
    const QRectF bubble = rect(item("featureCoachTipBubble"));
    EXPECT_GE(bubble.top(), rect(item("islandSectionPicker")).bottom());
    EXPECT_LE(bubble.bottom(), rect(item("islandSectionLoader")).top());

    scene.click(item("dismissButton"));
    EXPECT_TRUE(FeatureCoachTipStore::isSeen(FeatureCoachTipID::islandFirst, defaults));
    ASSERT_TRUE(waitForEvents([&] { scene.settle(); return tip->height() == 0; }, 10s));
}

TEST_F(IslandSettingsPaneTest, ThePreviewPagesSwitchesAndStepperWorkOnTheStoredSettings)
{
    UserDefaults& defaults = UserDefaults::standard();

    setRoute("sound");
    QQuickItem* sound = item("soundRow");
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->property("isOn").toBool());
    scene.click(sound->findChild<QQuickItem*>("rowSwitch"));
    EXPECT_EQ(defaults.boolValue(NimboBarIslandSoundSettings::soundMutedKey), true);
    EXPECT_TRUE(f.sound.calls.isEmpty());
    scene.click(sound->findChild<QQuickItem*>("rowSwitch"));
    EXPECT_EQ(defaults.boolValue(NimboBarIslandSoundSettings::soundMutedKey), false);
    EXPECT_EQ(f.sound.calls, (QStringList{"stop Bottle", "play Bottle"}));
    // After its own click the switch still follows the stored key.
    NimboBarIslandSoundSettings::storeSoundMuted(true);
    scene.settle();
    EXPECT_FALSE(sound->property("isOn").toBool());

    setRoute("display");
    QQuickItem* hover = item("hoverExpandRow");
    ASSERT_TRUE(hover);
    scene.click(hover->findChild<QQuickItem*>("rowSwitch"));
    EXPECT_EQ(defaults.boolValue(S::hoverExpandKey), false);
    EXPECT_FALSE(hover->property("isOn").toBool());
    S::setHoverExpandEnabled(true);
    scene.settle();
    EXPECT_TRUE(hover->property("isOn").toBool());

    setRoute("agentSessions");
    EXPECT_EQ(item("sessionCountValue")->property("text").toString(), "3");
    for (int i = 0; i < 8; ++i)
        click("stepUp");
    EXPECT_EQ(defaults.integer(S::previewSessionCountKey), 9);
    EXPECT_EQ(item("sessionCountValue")->property("text").toString(), "9");
    EXPECT_FALSE(item("stepUp")->isEnabled());
    click("stepDown");
    EXPECT_EQ(item("sessionCountValue")->property("text").toString(), "8");
}

TEST_F(IslandSettingsPaneTest, TheRestingIslandPageEditsTheKindItsCardsAndLeadsToTheAgentSessions)
{
    const auto selectedCards = [&](const char* side) {
        QStringList names;
        for (const QString& option : side == std::string("left") ? QStringList{"statusLine", "battery", "hidden"}
                                                                   : QStringList{"sessionCount", "agent", "hidden"}) {
            const QString name = QStringLiteral("slotOption_") + side + '_' + option;
            if (item(name)->property("isSelected").toBool())
                names << name;
        }
        return names;
    };
    EXPECT_EQ(selectedCards("right"), QStringList{"slotOption_right_hidden"});
    ASSERT_TRUE(item("stateKind_auto")->findChild<QQuickItem*>("stateKindChevron")->isVisible());

    click("stateKind_running");
    EXPECT_EQ(S::editingStateKind(), NimboBarRestingStateKind::running);
    EXPECT_TRUE(item("stateKind_running")->findChild<QQuickItem*>("stateKindChevron")->isVisible());
    EXPECT_FALSE(item("stateKind_auto")->findChild<QQuickItem*>("stateKindChevron")->isVisible());
    EXPECT_EQ(selectedCards("right"), QStringList{"slotOption_right_sessionCount"});

    click("slotOption_left_battery");
    EXPECT_EQ(S::leftSlot(NimboBarRestingStateKind::running), NimboBarLeftSlotDisplay::battery);
    EXPECT_EQ(selectedCards("left"), QStringList{"slotOption_left_battery"});
    EXPECT_EQ(S::leftSlot(NimboBarRestingStateKind::automatic), NimboBarLeftSlotDisplay::statusLine);

    // The section opens on its header; its row leads to the agent sessions.
    EXPECT_FALSE(item("agentSessionsRow"));
    // The open section in view.
    scene.root->setHeight(1500);
    scene.window.resize(1180, 1500);
    click("disclosureHeader");
    // The section's opening motion, done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("moreAppearanceSection")->property("openness").toDouble() == 1; }));
    scene.settle();
    ASSERT_TRUE(item("agentSessionsRow"));
    EXPECT_EQ(item("islandWidthValue")->property("text").toString(), "450 pt");
    click("agentSessionsRow");
    EXPECT_EQ(route(), "agentSessions");
}

TEST_F(IslandSettingsPaneTest, TheGeneralSectionWorksOnTheApplicationOptionsTheTabsSoundSwitchAndItsRoutes)
{
    FakeTaskbarPresence taskbar;
    FakeLoginItemService login;
    QivletIslandAppSettings options(UserDefaults::standard(), taskbar, login);
    QivletIslandAppSettings::setShared(&options);
    const auto uninstall = qScopeGuard([] { QivletIslandAppSettings::setShared(nullptr); });
    // The open group in view.
    scene.root->setHeight(1500);
    scene.window.resize(1180, 1500);
    const auto toggle = [&](const char* row) {
        SCOPED_TRACE(row);
        scene.click(item(QLatin1String(row))->findChild<QQuickItem*>("rowSwitch"));
        return item(QLatin1String(row))->property("isOn").toBool();
    };

    click("islandSegment_general");
    ASSERT_TRUE(item("islandGeneralPane"));
    EXPECT_FALSE(item("openAtLoginRow")->property("isOn").toBool());
    EXPECT_TRUE(toggle("openAtLoginRow"));
    EXPECT_FALSE(toggle("showInDockRow"));
    EXPECT_TRUE(toggle("showInDockRow"));
    EXPECT_EQ(login.calls, QStringList{"register"});
    EXPECT_EQ(taskbar.calls, (QStringList{"hidden", "shown", "activate"}));

    // The sound switch is the tab's own: the same key as the sound page's, the sound once when turned on.
    EXPECT_FALSE(toggle("islandSoundRow"));
    EXPECT_EQ(UserDefaults::standard().boolValue(NimboBarIslandSoundSettings::soundMutedKey), true);
    EXPECT_TRUE(f.sound.calls.isEmpty());
    EXPECT_TRUE(toggle("islandSoundRow"));
    EXPECT_EQ(f.sound.calls, (QStringList{"stop Bottle", "play Bottle"}));

    // Each link opens its page, whose back action shows the section again with its group closed.
    for (const char* route : {"sound", "display", "agentSessions"}) {
        SCOPED_TRACE(route);
        EXPECT_FALSE(item("languageRow"));
        QQuickItem* group = item("moreGeneralSection");
        group->setProperty("animationDuration", 0);
        scene.click(group->findChild<QQuickItem*>("disclosureHeader"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return group->property("openness").toDouble() == 1; }));
        scene.settle();
        click(QStringLiteral("linkRow_") + QLatin1String(route));
        EXPECT_EQ(this->route(), route);
        click("scaffoldBack");
        EXPECT_EQ(this->route(), "root");
        EXPECT_EQ(section(), "general");
    }
}
