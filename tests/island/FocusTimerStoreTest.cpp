/*
 * Runs the focus timer on a temporary defaults file and a clock moved by hand. Starting it stores
 * an end moment and schedules a tick; each tick works out the remaining seconds from that end and
 * writes them back. Pausing, resetting or running out removes the end and the pending tick.
 * Because the end lives in the defaults, a new store on the same file can carry on a countdown,
 * which the relaunch tests use.
 */
#include "island/NimboBarFocusTimerStore.h"

#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

using Store = NimboBarFocusTimerStore;
const QString kSeconds = QString::fromLatin1(Store::kRemainingSecondsKey);
const QString kRunning = QString::fromLatin1(Store::kIsRunningKey);
const QString kEnd = QString::fromLatin1(Store::kEndDateKey);

// Keeps the defaults and the scheduler alive across several stores, as a real relaunch would find
// them. The store takes raw pointers to both, so it is declared last and destroyed first.
struct Fixture {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    ManualScheduler scheduler;
    std::unique_ptr<Store> store;

    Store& launch()
    {
        // The new store is built before the assignment frees an old one, so a test that relaunches
        // calls quit() first to keep two from running at once.
        store = std::make_unique<Store>(defaults.get(), &scheduler);
        return *store;
    }
    void quit() { store.reset(); }
    QDateTime now() const { return scheduler.clock().now(); }
};

}  // namespace

TEST(NimboBarFocusTimer, FreshInstallStandsAt25MinutesAndStoresIt)
{
    Fixture f;
    Store& timer = f.launch();
    EXPECT_EQ(timer.displayText(), QStringLiteral("25:00"));
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.progress(), 0.0);
    // Loading alone writes the default of 25 * 60 = 1500 seconds; nothing has been started yet.
    EXPECT_EQ(f.defaults->integer(kSeconds), 1500);
    EXPECT_EQ(f.defaults->boolValue(kRunning), false);
    EXPECT_FALSE(f.defaults->contains(kEnd));
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

TEST(NimboBarFocusTimer, StoredSecondsShowAsMinutesAndSeconds)
{
    // Minutes are not folded into hours, so 3600 reads "60:00", and 754 is 12 * 60 + 34. Zero and
    // negative values count as nothing left and are replaced by 1500, in the defaults too.
    const struct {
        qint64 stored;
        const char* text;
        qint64 remaining;
    } cases[] = {{59, "0:59", 59}, {3600, "60:00", 3600}, {754, "12:34", 754}, {1, "0:01", 1},
                 {0, "25:00", 1500}, {-20, "25:00", 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Fixture f;
        f.defaults->setInteger(kSeconds, c.stored);
        Store& timer = f.launch();
        EXPECT_EQ(timer.displayText(), QString::fromLatin1(c.text));
        EXPECT_EQ(timer.remainingSeconds(), c.remaining);
        EXPECT_EQ(f.defaults->integer(kSeconds), c.remaining);
    }
}

TEST(NimboBarFocusTimer, CountsDownFromTheEndMomentRoundingUp)
{
    Fixture f;
    Store& timer = f.launch();
    QSignalSpy changes(&timer, &Store::changed);
    const QDateTime started = f.now();
    timer.toggle();
    EXPECT_TRUE(timer.isRunning());
    // The manual clock stands still during toggle(), so the end can be compared exactly.
    EXPECT_EQ(f.defaults->date(kEnd), started.addSecs(1500));
    EXPECT_EQ(f.defaults->boolValue(kRunning), true);
    EXPECT_EQ(f.scheduler.nextDue(), std::optional(1000ms));

    f.scheduler.advance(1s);
    EXPECT_EQ(timer.displayText(), QStringLiteral("24:59"));
    // A tick 4 ms late is still in the second it belongs to.
    f.scheduler.setWallClock(f.now().addMSecs(4));
    // The wall clock is now 2.004 s past the start, which leaves 1497.996 s; rounding up gives
    // 1498, where rounding down would skip to 1497.
    f.scheduler.advance(1s);
    EXPECT_EQ(timer.displayText(), QStringLiteral("24:58"));
    EXPECT_EQ(f.defaults->integer(kSeconds), 1498);
    // A missed second loses no time: the end moment decides.
    f.scheduler.setWallClock(f.now().addSecs(10));
    f.scheduler.advance(1s);
    // 3 s of ticks, the 10 s jump and the 4 ms make 13.004 s, leaving 1486.996, rounded up to
    // 1487.
    EXPECT_EQ(timer.remainingSeconds(), 1487);
    // Progress is taken from the whole seconds: 13.004 / 1500 would miss this tolerance.
    EXPECT_NEAR(timer.progress(), 13.0 / 1500, 1e-12);
    // The toggle and three ticks account for four; more signals are allowed.
    EXPECT_GE(changes.count(), 4);
}

TEST(NimboBarFocusTimer, PauseKeepsTheSecondsAndStartResumesWithANewEnd)
{
    Fixture f;
    f.defaults->setInteger(kSeconds, 754);
    Store& timer = f.launch();
    timer.start();
    f.scheduler.advance(3s);
    EXPECT_EQ(timer.displayText(), QStringLiteral("12:31"));
    timer.toggle();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_FALSE(f.defaults->contains(kEnd));
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
    EXPECT_EQ(f.defaults->integer(kSeconds), 751);

    f.scheduler.advance(1min);  // paused: nothing moves
    EXPECT_EQ(timer.remainingSeconds(), 751);
    timer.toggle();
    // The new end counts from the moment of resuming, so the minute spent paused is not lost from
    // the 751 seconds.
    EXPECT_EQ(f.defaults->date(kEnd), f.now().addSecs(751));
    f.scheduler.advance(1s);
    EXPECT_EQ(timer.displayText(), QStringLiteral("12:30"));

    timer.reset();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.displayText(), QStringLiteral("25:00"));
    EXPECT_EQ(f.defaults->integer(kSeconds), 1500);
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

TEST(NimboBarFocusTimer, ReachingZeroStopsAndStandsAt25MinutesAgain)
{
    Fixture f;
    f.defaults->setInteger(kSeconds, 2);
    Store& timer = f.launch();
    timer.start();
    f.scheduler.advance(1s);
    EXPECT_EQ(timer.displayText(), QStringLiteral("0:01"));
    // Watched from after the start, so the single change counted is the stop at zero.
    QSignalSpy running(&timer, &Store::isRunningChanged);
    f.scheduler.advance(1s);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(running.count(), 1);
    EXPECT_EQ(timer.displayText(), QStringLiteral("25:00"));
    EXPECT_EQ(f.defaults->integer(kSeconds), 1500);
    EXPECT_EQ(f.defaults->boolValue(kRunning), false);
    EXPECT_FALSE(f.defaults->contains(kEnd));
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
    // A fresh start runs the whole 25 minutes.
    timer.toggle();
    EXPECT_EQ(f.defaults->date(kEnd), f.now().addSecs(1500));
}

TEST(NimboBarFocusTimer, ARelaunchRunsOnTowardsTheSameEnd)
{
    Fixture f;
    f.defaults->setInteger(kSeconds, 600);
    f.launch().start();
    f.quit();
    // No store exists during these four minutes. Of the 600 seconds 240 pass, and the stored end
    // leaves 360, shown as "6:00".
    f.scheduler.advance(4min);
    Store& relaunched = f.launch();
    EXPECT_TRUE(relaunched.isRunning());
    EXPECT_EQ(relaunched.displayText(), QStringLiteral("6:00"));
    // The one tick belongs to the new store; the old one must leave none behind in the shared
    // scheduler.
    EXPECT_EQ(f.scheduler.pendingCount(), 1u);
    f.scheduler.advance(1s);
    EXPECT_EQ(relaunched.displayText(), QStringLiteral("5:59"));

    // Relaunched after the end: stopped at 25:00.
    f.quit();
    // 241 seconds had passed before this, so the clock ends at 841, well beyond the end at 600.
    f.scheduler.advance(10min);
    Store& late = f.launch();
    EXPECT_FALSE(late.isRunning());
    EXPECT_EQ(late.displayText(), QStringLiteral("25:00"));
    EXPECT_EQ(f.defaults->boolValue(kRunning), false);
    EXPECT_FALSE(f.defaults->contains(kEnd));
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

TEST(NimboBarFocusTimer, ARunningFlagWithoutAUsableEndLoadsStopped)
{
    // First no end at all, then one stored as text. The text names a moment 60 seconds ahead, so
    // it is refused for its type and not for being past.
    for (const bool textEnd : {false, true}) {
        SCOPED_TRACE(textEnd);
        Fixture f;
        f.defaults->setInteger(kSeconds, 300);
        f.defaults->setBool(kRunning, true);
        if (textEnd)
            f.defaults->setString(kEnd, f.now().addSecs(60).toString(Qt::ISODateWithMs));
        Store& timer = f.launch();
        EXPECT_FALSE(timer.isRunning());
        // The stored 300 seconds survive: an unusable end stops the timer without resetting it to
        // 25 minutes.
        EXPECT_EQ(timer.displayText(), QStringLiteral("5:00"));
        EXPECT_EQ(f.defaults->boolValue(kRunning), false);
        EXPECT_EQ(f.scheduler.pendingCount(), 0u);
    }
}
