/*
 * Checks the pane model for island behavior against a real settings store, a live island state and
 * the notifications between them. Each test builds a section over a temporary home, prepares the
 * store or state, opens the model, then changes a value through the model, the settings functions
 * or the store itself. What the model shows is compared with what was stored, what the state
 * received and how many announcements were posted. Opening comes after the preparation, because
 * showing the section is what carries the stored settings into the state.
 */
#include "PostCount.h"

#include "app/island/NimboBarBridge.h"
#include "app/island/QivletIslandBehaviorConfigPaneModel.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"
#include "keyboard/QivletBLEManager.h"
#include "support/TempHome.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace S = NimboBarIslandAppearanceSettings;
using BehaviorModel = QivletIslandBehaviorConfigPaneModel;
using Module = NimboBarExpandedModule;

UserDefaults& behaviorDefaults() { return UserDefaults::standard(); }

// The section shown in a home of its own, over the application's island state.
struct Section {
    // Members are destroyed in reverse order, so the model goes before the state it points to, and
    // the temporary home goes last.
    TempHome home;
    NimboBarState state;
    std::unique_ptr<BehaviorModel> model;
    // Taking a count also clears it, so each check sees only the posts since the previous one.
    PostCount changes{S::appearanceDidChangeNotification};
    PostCount applies{NimboBarBridge::appearanceApplyRequestedNotification};

    // The state is set before the section appears, since appearing writes to it. Calling this
    // again replaces the model, and a reference from an earlier call then dangles.
    BehaviorModel& open()
    {
        model = std::make_unique<BehaviorModel>();
        model->setIslandState(&state);
        model->appeared();
        return *model;
    }
};

}  // namespace

TEST(IslandBehaviorConfigPaneModel, AnEmptyStoreShowsItsDefaultsAndSetsTheState)
{
    Section s;
    // Width and modules start away from the defaults, so the later matches prove that opening the
    // section overwrote them.
    s.state.setIslandWidth(300);
    s.state.setEnabledExpandedModules({Module::keyPad});
    BehaviorModel& section = s.open();
    EXPECT_TRUE(section.hoverExpandEnabled());
    EXPECT_TRUE(section.autoCollapseOnLeave());
    EXPECT_TRUE(section.hapticFeedbackEnabled());
    EXPECT_EQ(section.hoverExpandDelayMs(), 100);
    EXPECT_EQ(section.delayText(), "0.1 s");
    EXPECT_EQ(section.widthText(), "450 pt");
    EXPECT_FALSE(section.showMoreInteraction());
    EXPECT_EQ(s.state.islandWidth(), 450);
    EXPECT_EQ(s.state.enabledExpandedModules(), NimboBarExpandedModules::defaultEnabledOrder());
    // Showing it stores and announces nothing.
    EXPECT_TRUE(behaviorDefaults().keys().isEmpty());
    EXPECT_EQ(s.changes.take(), 0);
}

TEST(IslandBehaviorConfigPaneModel, TheSliderStoresThroughTheSettingsAndShowsWhatTheyReadBack)
{
    // Each delay differs from the one before it, starting from the default 100, so each step is a
    // real change with one announcement. The last case loses its fraction: 1549.9 is stored as
    // 1549 and shown as 1.5 s.
    const struct {
        double moved;
        qint64 stored;
        const char* text;
    } cases[] = {{1100, 1100, "1.1 s"}, {1000, 1000, "1.0 s"}, {2000, 2000, "2.0 s"}, {100, 100, "0.1 s"}, {1549.9, 1549, "1.5 s"}};
    // German writes a decimal comma, so the same expected texts in both rounds show that the delay
    // keeps its point whatever the default locale.
    for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        Section s;
        BehaviorModel& section = s.open();
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + std::to_string(c.moved));
            section.setHoverExpandDelayMs(c.moved);
            EXPECT_EQ(behaviorDefaults().integer(S::hoverExpandDelayMsKey), c.stored);
            EXPECT_EQ(section.hoverExpandDelayMs(), double(c.stored));
            EXPECT_EQ(section.delayText(), c.text);
            EXPECT_EQ(s.changes.take(), 1);
        }
        // A section opened anew shows the stored delay.
        EXPECT_EQ(s.open().delayText(), "1.5 s");
    }
    // The default locale belongs to the whole process, and tests that run later would otherwise
    // inherit the German one.
    QLocale::setDefault(QLocale(QLocale::C));
}

TEST(IslandBehaviorConfigPaneModel, TheWidthIsShownAsReadAndCutTowardZero)
{
    // Reading limits the width but keeps its fraction: 150 rises to 200, 600 falls to 450, and -5
    // gives the default 450 rather than the lower limit. Only the text drops the fraction, so
    // 333.7 shows 333 where rounding would give 334.
    const struct {
        double stored;
        double read;
        const char* text;
    } cases[] = {{333.7, 333.7, "333 pt"}, {150, 200, "200 pt"}, {600, 450, "450 pt"}, {-5, 450, "450 pt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Section s;
        behaviorDefaults().setDouble(S::islandWidthKey, c.stored);
        BehaviorModel& section = s.open();
        EXPECT_EQ(section.islandWidth(), c.read);
        EXPECT_EQ(section.widthText(), c.text);
        EXPECT_EQ(s.state.islandWidth(), c.read);
    }
}

TEST(IslandBehaviorConfigPaneModel, ASwitchStoresItsKeyAndAnnouncesItOnceButNeverApplies)
{
    Section s;
    BehaviorModel& section = s.open();
    const struct {
        const char* key;
        void (BehaviorModel::*set)(bool);
        bool (BehaviorModel::*get)() const;
    } switches[] = {{S::hapticFeedbackKey, &BehaviorModel::setHapticFeedbackEnabled, &BehaviorModel::hapticFeedbackEnabled},
                    {S::hoverExpandKey, &BehaviorModel::setHoverExpandEnabled, &BehaviorModel::hoverExpandEnabled},
                    {S::autoCollapseOnLeaveKey, &BehaviorModel::setAutoCollapseOnLeave, &BehaviorModel::autoCollapseOnLeave}};
    // All three switches start on, so turning each off is a change. They stay off as the loop goes
    // on, which the checks after it rely on.
    for (const auto& sw : switches) {
        SCOPED_TRACE(sw.key);
        (section.*sw.set)(false);
        EXPECT_EQ(behaviorDefaults().boolValue(sw.key), false);
        EXPECT_FALSE((section.*sw.get)());
        EXPECT_EQ(s.changes.take(), 1);
        // The value it shows already writes nothing.
        (section.*sw.set)(false);
        EXPECT_EQ(s.changes.take(), 0);
    }
    // The other switches keep their values with hover expansion off.
    EXPECT_FALSE(section.hapticFeedbackEnabled());
    section.setHapticFeedbackEnabled(true);
    EXPECT_TRUE(section.hapticFeedbackEnabled());

    section.setHoverExpandDelayMs(700);
    // Nothing took this count earlier, so zero covers the switches as well as the delay.
    EXPECT_EQ(s.applies.take(), 0);
    EXPECT_FALSE(behaviorDefaults().contains(S::islandWidthKey));
}

TEST(IslandBehaviorConfigPaneModel, ChangesMadeElsewhereShowAtOnceAndOverwriteTheState)
{
    Section s;
    BehaviorModel& section = s.open();
    // Created after opening, the spy misses the first showing. Its final count of one also shows
    // that the module and width announcements did not signal a delay change.
    QSignalSpy delay(&section, &BehaviorModel::hoverExpandDelayMsChanged);

    // Another page's module order and width reach the state on their announcement.
    S::setEnabledExpandedModules({Module::keyPad, Module::oledPet});
    EXPECT_EQ(s.state.enabledExpandedModules(), (QList<Module>{Module::keyPad, Module::oledPet}));
    S::setIslandWidth(320);
    EXPECT_EQ(section.widthText(), "320 pt");
    EXPECT_EQ(s.state.islandWidth(), 320);
    S::setHoverExpandDelayMs(1800);
    EXPECT_EQ(section.delayText(), "1.8 s");
    EXPECT_EQ(delay.count(), 1);
    // A key written straight, without announcement, still moves its switch.
    behaviorDefaults().setBool(S::hoverExpandKey, false);
    EXPECT_FALSE(section.hoverExpandEnabled());
    // Each showing overwrites what the state was given meanwhile.
    s.state.setIslandWidth(450);
    // The store still holds 320 while the state was just given 450, so showing the section again
    // brings 320 back.
    section.appeared();
    EXPECT_EQ(s.state.islandWidth(), 320);
}

TEST(IslandBehaviorConfigPaneModel, ItsRowsAskForTheLibraryAndTheDisplayPage)
{
    Section s;
    BehaviorModel& section = s.open();
    QSignalSpy routes(&section, &BehaviorModel::routeRequested);
    section.openComponentLibrary();
    section.openDisplay();
    // Stops the test here if a request is absent, since the lines below index both entries.
    ASSERT_EQ(routes.count(), 2);
    EXPECT_EQ(routes[0][0].toString(), "componentLibrary");
    EXPECT_EQ(routes[1][0].toString(), "display");
}
