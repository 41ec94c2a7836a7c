/*
 * Checks how the island's options for the taskbar, opening at login, display, language and
 * notifications travel between the stored defaults, the system services and the general settings
 * pane. QivletIslandAppSettings stores a choice and passes it on to the taskbar or login service;
 * the pane model sits on top of it and the pane view on top of the model. Fakes record the calls
 * they receive, so a test can compare their exact order. The standard defaults and the default
 * notification centre are shared by the process, so the tests set up a temporary home before they
 * touch the settings.
 */
#include "../ui/TestAppearance.h"

#include "app/island/QivletIslandAppSettings.h"
#include "app/island/QivletIslandGeneralConfigPaneModel.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "platform/FakeLoginItemService.h"
#include "platform/FakeTaskbarPresence.h"
#include "platform/XdgAutostartLoginItem.h"
#include "support/QuickScene.h"
#include "support/TempHome.h"
#include "support/WarningLog.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

namespace S = NimboBarIslandAppearanceSettings;
using LoginStatus = LoginItemService::Status;

const QString kShowInDock = QString::fromLatin1(QivletIslandAppSettings::showInDockKey);
const QString kOpenAtLogin = QString::fromLatin1(QivletIslandAppSettings::openAtLoginKey);

// Members are built in the order declared, and that order is needed: the home has to be in place
// before the standard defaults are fetched, and settings comes last because it is handed the three
// members above it.
struct AppSettingsFixture {
    TempHome home;
    UserDefaults& defaults = UserDefaults::standard();
    FakeTaskbarPresence taskbar;
    FakeLoginItemService login;
    QivletIslandAppSettings settings{defaults, taskbar, login};
};

}  // namespace

TEST(QivletIslandAppSettings, LaunchAppliesTheTaskbarOptionAndALoginChoiceOnlyOnceStored)
{
    struct Case {
        const char* name;
        std::optional<bool> showInDock;
        std::optional<bool> openAtLogin;
        QStringList taskbar;
        QStringList login;
    };
    // An unset taskbar option counts as on, and showing means two calls, "shown" and then
    // "activate". An unset login choice makes no call at all, so a launch leaves the system's
    // login item alone until the user has chosen; a stored false does call "unregister".
    const Case cases[] = {
        {"empty store", {}, {}, {"shown", "activate"}, {}},
        {"hidden", false, {}, {"hidden"}, {}},
        {"login stored on", true, true, {"shown", "activate"}, {"register"}},
        {"login stored off", {}, false, {"shown", "activate"}, {"unregister"}},
    };
    for (const Case& c : cases) {
        AppSettingsFixture f;
        // Only a choice that is present is written, which keeps "not stored" distinct from "stored
        // as false".
        if (c.showInDock)
            f.defaults.setBool(kShowInDock, *c.showInDock);
        if (c.openAtLogin)
            f.defaults.setBool(kOpenAtLogin, *c.openAtLogin);
        f.settings.applyStoredPreferences();
        EXPECT_EQ(f.taskbar.calls, c.taskbar) << c.name;
        EXPECT_EQ(f.login.calls, c.login) << c.name;
    }
}

TEST(QivletIslandAppSettings, TheTaskbarOptionIsStoredAndAppliedAtOnce)
{
    AppSettingsFixture f;
    EXPECT_TRUE(f.settings.showInDock());
    f.settings.setShowInDock(false);
    EXPECT_EQ(f.defaults.boolValue(kShowInDock), false);
    EXPECT_FALSE(f.settings.showInDock());
    f.settings.reapplyTaskbarPresence();  // a showing of the main window
    f.settings.setShowInDock(true);
    // In turn: switching off gives "hidden", reapplying gives it a second time from the stored
    // value, and switching on gives "shown" and "activate".
    EXPECT_EQ(f.taskbar.calls, (QStringList{"hidden", "hidden", "shown", "activate"}));
}

TEST(QivletIslandAppSettings, ARefusedLoginItemIsLoggedOnceAndReadsFromTheSystem)
{
    TempHome home;
    // A file where the autostart folder should be: the desktop entry cannot be written.
    home.write(".config/autostart", "not a folder");
    FakeTaskbarPresence taskbar;
    XdgAutostartLoginItem login(Paths::autostartEntry(), QStringLiteral("/opt/qivlet/QivletConfig"));
    QivletIslandAppSettings settings(UserDefaults::standard(), taskbar, login);

    WarningLog log;
    settings.setOpenAtLogin(true);
    ASSERT_EQ(log.lines.size(), 1) << qPrintable(log.lines.join('\n'));
    EXPECT_TRUE(log.lines[0].startsWith("Qivlet openAtLogin failed: ")) << qPrintable(log.lines[0]);
    EXPECT_EQ(log.categories[0], "lab.morvu.qivletconfig.Island");
    EXPECT_EQ(UserDefaults::standard().boolValue(kOpenAtLogin), true) << "the key keeps what was written";
    // The getter asks the login item and not the stored key, so after the refusal it is false
    // although the key holds true.
    EXPECT_FALSE(settings.openAtLogin());

    FakeLoginItemService waiting;
    // An entry still waiting for the user's approval would not start the application, so it reads
    // as off.
    waiting.current = LoginStatus::requiresApproval;
    EXPECT_FALSE(QivletIslandAppSettings(UserDefaults::standard(), taskbar, waiting).openAtLogin());
}

TEST(IslandGeneralPaneModel, FirstAppearanceShowsAndStoresTheRealStateWithTheGroupClosed)
{
    AppSettingsFixture f;
    f.login.current = LoginStatus::enabled;  // the user enabled it elsewhere
    // Building the pane is enough to bring the stored login key in line with the system: the
    // service says enabled, and the key, unset until now, becomes true.
    QivletIslandGeneralConfigPaneModel pane(&f.settings);
    EXPECT_TRUE(pane.openAtLogin());
    EXPECT_EQ(f.defaults.boolValue(kOpenAtLogin), true);
    EXPECT_TRUE(pane.showInDock());
    EXPECT_EQ(f.defaults.boolValue(kShowInDock), true);
    EXPECT_EQ(pane.displayTitle(), "自动");
    EXPECT_EQ(pane.displayTitles(), (QStringList{"自动", "主显示器", "鼠标所在屏"}));
    EXPECT_EQ(pane.languageTitle(), "跟随系统");
    EXPECT_EQ(pane.languageTitles(), (QStringList{"跟随系统", "简体中文", "English"}));
    EXPECT_TRUE(pane.replyInCompletionCard());
    EXPECT_TRUE(pane.suppressForegroundNotifications());
    EXPECT_TRUE(f.taskbar.calls.isEmpty() && f.login.calls.isEmpty()) << "reading changes nothing";

    pane.setShowMoreGeneral(true);
    QivletIslandGeneralConfigPaneModel again(&f.settings);
    EXPECT_FALSE(again.showMoreGeneral()) << "a pane created anew starts with the group closed";
}

TEST(IslandGeneralPaneModel, MenuChoicesAreStoredAnnouncedOnceAndStillShownAfterTheReload)
{
    AppSettingsFixture f;
    QivletIslandGeneralConfigPaneModel pane(&f.settings);
    QSignalSpy posted(&NotificationCenter::defaultCenter(), &NotificationCenter::posted);
    // The number is a position in displayTitles(), so 2 is the third title and is stored as
    // "mouse".
    pane.chooseDisplay(2);
    EXPECT_EQ(f.defaults.string(QString::fromLatin1(S::preferredDisplayKey)), "mouse");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0][0].toString(), S::appearanceDidChangeNotification);
    EXPECT_EQ(pane.displayTitle(), "鼠标所在屏");

    pane.chooseLanguage(2);
    EXPECT_EQ(f.defaults.string(QString::fromLatin1(S::languageModeKey)), "english");
    EXPECT_EQ(pane.languageTitle(), "English");
    pane.chooseDisplay(3);  // no such case
    // One announcement for the display and one for the language. The position 3 lies past the
    // three titles, so it is neither stored nor announced.
    EXPECT_EQ(posted.size(), 2);

    // Another page's change shows here through the announcement.
    S::setPreferredDisplay(S::PreferredDisplay::main);
    EXPECT_EQ(pane.displayTitle(), "主显示器");
}

TEST(IslandGeneralPaneModel, EachNotificationSwitchStoresAndAnnouncesOnlyARealChange)
{
    AppSettingsFixture f;
    QivletIslandGeneralConfigPaneModel pane(&f.settings);
    QSignalSpy posted(&NotificationCenter::defaultCenter(), &NotificationCenter::posted);
    // Both switches start as on, so setting false is a real change here and must be announced.
    pane.setSuppressForegroundNotifications(false);
    EXPECT_EQ(posted.size(), 1);
    EXPECT_EQ(f.defaults.boolValue(QString::fromLatin1(S::suppressForegroundNotificationsKey)), false);
    pane.setReplyInCompletionCard(false);
    EXPECT_EQ(posted.size(), 2);
    EXPECT_EQ(f.defaults.boolValue(QString::fromLatin1(S::replyInCompletionCardKey)), false);
    pane.setReplyInCompletionCard(false);
    EXPECT_EQ(posted.size(), 2) << "the same value again changes nothing";
    EXPECT_FALSE(pane.replyInCompletionCard());
}

TEST(IslandGeneralPaneModel, TheLoginSwitchShowsTheChoiceUntilTheNextReloadShowsTheSystem)
{
    AppSettingsFixture f;
    // Makes the fake turn the registration down, so what the user chose and what the system holds
    // differ from here on.
    f.login.refusal = QStringLiteral("refused");
    QivletIslandGeneralConfigPaneModel pane(&f.settings);
    WarningLog log;
    pane.setOpenAtLogin(true);
    EXPECT_EQ(f.login.calls, QStringList{"register"});
    EXPECT_TRUE(pane.openAtLogin());
    // Until this call the pane shows the user's choice. The reload asks the system again, turns
    // the switch back off and writes false over the stored key.
    pane.reload();
    EXPECT_FALSE(pane.openAtLogin());
    EXPECT_EQ(f.defaults.boolValue(kOpenAtLogin), false);

    pane.setShowInDock(false);
    pane.setShowInDock(true);
    EXPECT_EQ(f.taskbar.calls, (QStringList{"hidden", "shown", "activate"}));
}

TEST(IslandGeneralPaneModel, LinksLeadToThePreviewPages)
{
    // Flattens each link to "title → route", so that one list comparison covers titles, targets
    // and order.
    const auto routes = [](const QVariantList& links) {
        QStringList out;
        for (const QVariant& link : links)
            out << link.toMap().value("title").toString() + " → " + link.toMap().value("route").toString();
        return out;
    };
    EXPECT_EQ(routes(QivletIslandGeneralConfigPaneModel::soundLinks()), QStringList{"更多声音设置 → sound"});
    EXPECT_EQ(routes(QivletIslandGeneralConfigPaneModel::advancedLinks()),
              (QStringList{"显示与布局 → display", "Agent 会话 → agentSessions"}));
}

TEST(IslandGeneralPaneView, RowsFollowTheModelAndLinksAskForTheirRoute)
{
    AppSettingsFixture f;
    TestAppearance appearance;
    // Declared before the scene, so the scene and the pane using the model are destroyed first.
    QivletIslandGeneralConfigPaneModel model(&f.settings);
    QuickScene scene;
    QString error;
    QQuickItem* pane = scene.load("import QtQuick\nimport QivletConfig\nQivletIslandGeneralConfigPane { width: 700 }\n",
                                  {700, 1200}, &error);
    ASSERT_TRUE(pane) << qPrintable(error);
    // The pane is loaded without a model and gets it here, as a QObject pointer; the events run
    // next let its rows take up the values.
    pane->setProperty("model", QVariant::fromValue<QObject*>(&model));
    QCoreApplication::processEvents();

    QQuickItem* displayRow = scene.findItem("displayRow");
    EXPECT_EQ(displayRow->property("selectionTitle").toString(), "自动");
    // The menu holds one item per display, in order; the last one chosen shows.
    QObject* menu = nullptr;
    // The menu is searched for by its Qt class name among the row's child objects.
    for (QObject* child : displayRow->findChildren<QObject*>())
        if (child->inherits("QQuickMenu"))
            menu = child;
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->property("count").toInt(), 3);
    scene.click(displayRow->findChild<QQuickItem*>("menuButton"));
    QQuickItem* mouse = nullptr;
    // itemAt is called by name through the meta-object system, and index 2 is the third display.
    // The pointer stays null if the call fails, which the assertion catches.
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, mouse), Q_ARG(int, 2));
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->property("text").toString(), "鼠标所在屏");
    scene.click(mouse);
    EXPECT_EQ(f.defaults.string(QString::fromLatin1(S::preferredDisplayKey)), "mouse");
    EXPECT_EQ(displayRow->property("selectionTitle").toString(), "鼠标所在屏");
    EXPECT_FALSE(scene.findItem("languageRow")) << "the group starts closed";
    scene.click(scene.findItem("showInDockRow")->findChild<QQuickItem*>("rowSwitch"));
    EXPECT_EQ(f.taskbar.calls, QStringList{"hidden"});
    EXPECT_FALSE(scene.findItem("showInDockRow")->property("isOn").toBool());

    QQuickItem* group = scene.findItem("moreGeneralSection");
    // Without an animation the group is at its full height at once, so the rows inside can be
    // found and clicked straight away.
    group->setProperty("animationDuration", 0);
    scene.click(group->findChild<QQuickItem*>("disclosureHeader"));
    QCoreApplication::processEvents();
    // Draws a frame so that the newly opened rows have their final positions before the clicks aim
    // at them.
    scene.window().grabWindow();
    ASSERT_TRUE(scene.findItem("languageRow"));
    // The signal belongs to the QML type, so there is no C++ member to point at and the string
    // form is needed.
    QSignalSpy asked(pane, SIGNAL(routeSelected(QString)));
    for (const char* route : {"sound", "display", "agentSessions"})
        scene.click(scene.findItem(QStringLiteral("linkRow_") + route));
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0][0].toString(), "sound");
    EXPECT_EQ(asked[1][0].toString(), "display");
    EXPECT_EQ(asked[2][0].toString(), "agentSessions");
}
