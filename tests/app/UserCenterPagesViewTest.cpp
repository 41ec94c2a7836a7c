/*
 * Loads the settings scene, or the main window's, and checks the user centre pages by clicking
 * items found by name and reading their properties. Sheet makes the services, the account and the
 * stored flags first and loads the scene last; open() then goes from the user card to a section.
 * The last test loads the help content alone from a short QML text. The onboarding flags are in
 * the process-wide standard store, so a test that changes them must also remove them.
 */
#include "../ui/TestAppearance.h"
#include "AccountPageFixture.h"
#include "SettingsPageServices.h"
#include "SettingsRootScene.h"

#include "app/usercenter/QivletUserCenterAboutContentModel.h"
#include "foundation/BundleInfo.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "support/QuickScene.h"
#include "ui/QivletSettingsTheme.h"
#include "voice/VoiceRelayService.h"

#include <QColor>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

const QString kPagesViewCompleted = QString::fromLatin1(UnifiedOnboardingStorage::completedKey);
const QString kPagesViewStep = QString::fromLatin1(UnifiedOnboardingStorage::currentStepKey);

// The onboarding's stored progress in the standard store, completed for the test's
// length and removed after it.
struct OnboardingDone {
    UserDefaults& defaults = UserDefaults::standard();
    OnboardingDone() { defaults.setBool(kPagesViewCompleted, true); }
    // Both keys go, whatever the test left in them: a replay turns the completed flag to false,
    // and one test also stores a step.
    ~OnboardingDone()
    {
        defaults.remove(kPagesViewCompleted);
        defaults.remove(kPagesViewStep);
    }
};

// A root (the settings root, or the main window's content around it) with the user
// centre opened from the sidebar's user card on a section.
struct Sheet {
    // The process's relay, which the help page holds back, lives on: it is made on
    // the real scheduler before the fixture puts its manual one in place. The speech
    // service the onboarding reads is a double for the sheet's length: made here first,
    // the process's one would keep the manual scheduler past the test.
    SettingsPageServices services;
    VoiceRelayService& relay = services.relay;
    TestAppearance appearance;
    // The fixture's home first: the standard store is the one under it.
    AccountPageFixture fixture;
    // Made after the fixture and so destroyed before it: the flags are set and removed while the
    // fixture's home is the one in use.
    OnboardingDone onboarding;
    SettingsRootScene scene;

    explicit Sheet(bool signedIn = false, const QString& type = QStringLiteral("QivletSettingsRootView"))
        : fixture(signedIn)
    {
        // The load waits for the constructor's body, when every service, the account and the
        // completed flag are in place for the scene to read.
        scene.load(QSize(1180, 680), {}, type);
    }
    // Expects the sheet to be closed, since it begins with the user card. To change section in an
    // open sheet, click the section's row directly.
    void open(const char* section)
    {
        scene.click(scene.item(QStringLiteral("userCard")));
        scene.click(scene.item(QStringLiteral("sectionRow_") + QLatin1String(section)));
    }
    bool sheetOpen() const
    {
        QObject* sheet = scene.root->findChild<QObject*>(QStringLiteral("userCenterSheet"));
        return sheet && sheet->property("visible").toBool();
    }
    QQuickItem* item(const QString& name) { return scene.item(name); }
    QString text(const QString& name)
    {
        QQuickItem* found = item(name);
        // A missing item gives "(none)", which keeps it apart from an item whose text is empty.
        return found ? found->property("text").toString() : QStringLiteral("(none)");
    }
    QObject* pageModel()
    {
        QQuickItem* page = item(QStringLiteral("userCenterPage"))->property("item").value<QQuickItem*>();
        return page ? page->property("model").value<QObject*>() : nullptr;
    }
};

// In Qt Quick an item is visible only if its parents are too, so this also covers a hidden card
// around it. A missing item counts as not shown; a check for false therefore passes for a misspelt
// name as well.
bool isShown(QQuickItem* item) { return item && item->isVisible(); }

}  // namespace

TEST(UserCenterPages, AboutAndReleaseNotesShowTheProgramsNameAndVersion)
{
    Sheet s;
    s.open("about");
    EXPECT_EQ(s.text("aboutAppName"), "Qivlet Studio");
    EXPECT_EQ(s.text("aboutVersion"), "版本 " + QivletUserCenterAboutContentModel::versionTextOf(BundleInfo::main()));
    for (const char* pillar : {"aboutPillar_0", "aboutPillar_1", "aboutPillar_2"})
        EXPECT_TRUE(isShown(s.item(QLatin1String(pillar)))) << pillar;

    s.scene.click(s.item(QStringLiteral("sectionRow_releaseNotes")));
    EXPECT_EQ(s.text("releaseNotesVersion"), "Qivlet Studio " + BundleInfo::main().shortVersion.value_or("—"));
}

TEST(UserCenterPages, UsageDataSignedOutShowsTheNoteAndNoQuota)
{
    Sheet s;
    s.open("usageData");
    EXPECT_TRUE(isShown(s.item(QStringLiteral("quotaSignedOutNote"))));
    EXPECT_FALSE(isShown(s.item(QStringLiteral("quotaRow_0"))));
    EXPECT_FALSE(isShown(s.item(QStringLiteral("quotaSummary"))));
    EXPECT_FALSE(isShown(s.item(QStringLiteral("quotaSummaryDivider"))));
    EXPECT_TRUE(isShown(s.item(QStringLiteral("unavailableAction_1"))));
    EXPECT_EQ(s.text("unavailableBadge"), "即将开放");
}

TEST(UserCenterPages, UsageDataSignedInShowsTheRowsThenTheSummaryAndFollowsASignOut)
{
    Sheet s(true);
    // The weekly limit is left out, which reads as no cap, and the month is left out altogether,
    // which reads as nothing to show.
    s.fixture.account->applyProfile({{"used_daily", 12}, {"limit_daily", 100}, {"used_weekly", 5}});
    // Changed since the clean-up client last read it.
    s.fixture.writeConfig({{"used_daily", 3}, {"limit_daily", 10}});
    s.open("usageData");
    const auto value = [&](int row) {
        // Searched for inside the one row, because the rows differ in their index while the value
        // has the same name in each.
        QQuickItem* found = SettingsRootScene::find(s.item(QStringLiteral("quotaRow_%1").arg(row)), "quotaValue");
        return found ? found->property("text").toString() : QString();
    };
    EXPECT_EQ(value(0), "12 / 100");
    EXPECT_EQ(value(1), "已用 5 · 无上限");
    EXPECT_EQ(value(2), "暂无");
    EXPECT_EQ(s.text("quotaSummary"), "日 3/10") << "read afresh from the file when shown";
    EXPECT_TRUE(isShown(s.item(QStringLiteral("quotaSummaryDivider"))));
    EXPECT_FALSE(isShown(s.item(QStringLiteral("quotaSignedOutNote"))));

    s.fixture.account->logout();
    // Gives the scene time to follow the sign-out before its items are looked at.
    s.scene.settle();
    EXPECT_FALSE(isShown(s.item(QStringLiteral("quotaRow_0"))));
    EXPECT_FALSE(isShown(s.item(QStringLiteral("quotaSummary"))));
    EXPECT_TRUE(isShown(s.item(QStringLiteral("quotaSignedOutNote"))));
}

TEST(UserCenterPages, HelpLeadsToItsDocumentsAndBackAndANewShowingStartsOnTheOverview)
{
    Sheet s;
    s.open("help");
    QQuickItem* replay = s.item(QStringLiteral("helpReplayOnboardingButton"));
    ASSERT_TRUE(replay);
    EXPECT_EQ(SettingsRootScene::find(replay, "helpRowDetail")->property("text"),
              "将再次走全屏权限引导，并重置各功能页的一次性气泡提示。");
    QQuickItem* start = SettingsRootScene::find(replay, "helpRowTrailingText");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->property("text"), "开始");
    // Compared as rgba numbers, so that only the colour itself counts and not how the QColor was
    // specified.
    EXPECT_EQ(start->property("color").value<QColor>().rgba(), QivletSettingsTheme().accentBlue().rgba());
    EXPECT_FALSE(isShown(SettingsRootScene::find(replay, "helpRowBadge")));
    QQuickItem* docs = s.item(QStringLiteral("helpDocsButton"));
    // The two rows are opposites: the replay row ends in a text and has no badge, the documents
    // row has the badge and no text.
    ASSERT_TRUE(isShown(SettingsRootScene::find(docs, "helpRowBadge")));
    EXPECT_FALSE(isShown(SettingsRootScene::find(docs, "helpRowTrailingText")));

    s.scene.click(docs);
    EXPECT_FALSE(isShown(s.item(QStringLiteral("helpOnboardingCard"))));
    EXPECT_TRUE(isShown(s.item(QStringLiteral("helpDocsComingCard"))));
    QQuickItem* related = s.item(QStringLiteral("helpOpenOnboardingButton"));
    ASSERT_TRUE(related);
    EXPECT_FALSE(isShown(SettingsRootScene::find(related, "helpRowBadge")));
    EXPECT_FALSE(isShown(SettingsRootScene::find(related, "helpRowTrailingText")));
    s.scene.click(s.item(QStringLiteral("helpDocsBackButton")));
    EXPECT_TRUE(isShown(s.item(QStringLiteral("helpOnboardingCard"))));

    // The documents display is not restored once the section was left.
    s.scene.click(s.item(QStringLiteral("helpDocsButton")));
    // Going to another section and back shows the help page anew, while the sheet stays open
    // throughout.
    s.scene.click(s.item(QStringLiteral("sectionRow_about")));
    s.scene.click(s.item(QStringLiteral("sectionRow_help")));
    EXPECT_TRUE(isShown(s.item(QStringLiteral("helpOnboardingCard"))));
    EXPECT_FALSE(isShown(s.item(QStringLiteral("helpDocsComingCard"))));
    EXPECT_TRUE(s.sheetOpen());
}

// Either onboarding button of the help page closes the user centre and the main
// window shows the onboarding again from its first step.
TEST(UserCenterPages, EachOnboardingButtonClosesTheSheetAndTheOnboardingCoversTheWindowFromItsStart)
{
    // Each button gets a sheet of its own, because pressing one turns the completed flag to false
    // and the next needs it true again.
    for (const char* button : {"helpReplayOnboardingButton", "helpOpenOnboardingButton"}) {
        Sheet s(false, QStringLiteral("ContentView"));
        // A step other than the first is stored, so that the 0 read at the end proves a reset and
        // not just a fresh start.
        s.onboarding.defaults.setInteger(kPagesViewStep, 2);
        ASSERT_FALSE(s.item(QStringLiteral("unifiedOnboardingView"))) << button;
        s.open("help");
        // This button is on the documents display, which has to be opened first; the replay button
        // is on the overview.
        if (qstrcmp(button, "helpOpenOnboardingButton") == 0)
            s.scene.click(s.item(QStringLiteral("helpDocsButton")));
        s.scene.click(s.item(QLatin1String(button)));

        EXPECT_FALSE(s.sheetOpen()) << button;
        EXPECT_EQ(s.onboarding.defaults.boolValue(kPagesViewCompleted), std::optional<bool>(false)) << button;
        EXPECT_FALSE(s.onboarding.defaults.contains(kPagesViewStep)) << button;
        EXPECT_FALSE(FeatureCoachTipController::shared().presented().has_value()) << button;
        QQuickItem* view = nullptr;
        // The view may come up only after some passes of the event loop, so it is waited for. The
        // condition also stores the item it found, which the step check below then uses.
        ASSERT_TRUE(waitForEvents([&] { return (view = s.item(QStringLiteral("unifiedOnboardingView"))) != nullptr; }))
            << button;
        EXPECT_EQ(view->property("model").value<QObject*>()->property("step"), 0) << button;
    }
}

TEST(UserCenterPages, AHelpPageWithoutACloseActionStaysOnItsOverviewAfterAReplay)
{
    // Asks for the process's relay first, so that it exists before the help content is loaded.
    VoiceRelayService::shared();
    TestAppearance appearance;
    OnboardingDone onboarding;
    QuickScene scene;
    QString error;
    ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\nQivletUserCenterHelpContent { width: 620 }\n",
                           QSize(620, 600), &error))
        << qPrintable(error);
    // The button pressed next is on the documents display, so finding the replay row shown
    // afterwards proves that the page went back by itself.
    scene.click(scene.findItem(QStringLiteral("helpDocsButton")));
    scene.click(scene.findItem(QStringLiteral("helpOpenOnboardingButton")));
    ASSERT_TRUE(scene.root());
    QQuickItem* replay = scene.findItem(QStringLiteral("helpReplayOnboardingButton"));
    ASSERT_TRUE(isShown(replay)) << "back on the overview";
    EXPECT_EQ(SettingsRootScene::find(replay, "helpRowDetail")->property("text"), "首次使用引导尚未完成，点此继续。");
    EXPECT_EQ(onboarding.defaults.boolValue(kPagesViewCompleted), std::optional<bool>(false));
}
