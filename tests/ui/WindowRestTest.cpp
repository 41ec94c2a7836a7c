/*
 * Checks that a window nobody uses goes to rest and that its animations stop with it. The first
 * test drives a WindowRest directly on a manual scheduler, sending window events and stepping time
 * around the limit. The second loads QML scenes and follows the effect on the shared
 * AnimationClock, whose users come and go as windows rest, wake and are cleared. Time moves only
 * through advance(), so pendingCount() tells whether any timer is left.
 */
#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"
#include "ui/AnimatedLightsTicker.h"
#include "ui/AnimationClock.h"
#include "ui/WindowRest.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The event is a factory, so that each send gets a fresh event; the name labels failures.
struct Use {
    const char* name;
    std::function<std::unique_ptr<QEvent>()> event;
};

// The key must stay first: the animation test sends kUses[0] as its key press.
const Use kUses[] = {
    {"a key", [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); }},
    {"the pointer moving",
     [] {
         return std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                                              Qt::NoButton, Qt::NoModifier);
     }},
    {"a click",
     [] {
         return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                              Qt::LeftButton, Qt::NoModifier);
     }},
    {"the wheel",
     [] {
         return std::make_unique<QWheelEvent>(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                                              Qt::NoModifier, Qt::NoScrollPhase, false);
     }},
    {"activation", [] { return std::make_unique<QFocusEvent>(QEvent::FocusIn, Qt::ActiveWindowFocusReason); }},
    {"an exposure", [] { return std::make_unique<QExposeEvent>(QRegion(0, 0, 10, 10)); }},
};

void send(QWindow& window, const Use& use)
{
    const std::unique_ptr<QEvent> event = use.event();
    // sendEvent() delivers before it returns and does not take ownership, so the caller can check
    // the window at once and the event is freed here.
    QCoreApplication::sendEvent(&window, event.get());
}

}  // namespace

TEST(WindowRest, RestsAfterTwentySecondsWithoutUseAndWakesOnTheNext)
{
    ManualScheduler manual;
    QWindow window;
    WindowRest rest(window, manual);
    QSignalSpy changes(&rest, &WindowRest::restingChanged);

    // Dormant until enabled: never rests, takes no timer.
    manual.advance(60s);
    EXPECT_FALSE(rest.isResting());
    EXPECT_EQ(manual.pendingCount(), 0u);

    rest.setEnabled(true);
    // Pins the limit from both sides: awake one millisecond before it, resting exactly on it.
    manual.advance(WindowRest::restAfter - 1ms);
    EXPECT_FALSE(rest.isResting());
    manual.advance(1ms);
    EXPECT_TRUE(rest.isResting());
    EXPECT_EQ(changes.count(), 1);
    // At rest nothing ticks.
    EXPECT_EQ(manual.pendingCount(), 0u);

    for (const Use& use : kUses) {
        SCOPED_TRACE(use.name);
        send(window, use);
        EXPECT_FALSE(rest.isResting());
        // The count starts again from the last use.
        manual.advance(15s);
        // This use comes 15 s after the first, so at 30 s only 15 s have passed without use; 5 s
        // more make the 20. Had it not restarted the count, the window would already rest at the
        // check after the next advance.
        send(window, use);
        manual.advance(15s);
        EXPECT_FALSE(rest.isResting());
        manual.advance(5s);
        EXPECT_TRUE(rest.isResting());
        EXPECT_EQ(manual.pendingCount(), 0u);
    }
    // What is not use leaves it resting.
    QEvent update(QEvent::UpdateRequest);
    // An UpdateRequest asks for a repaint and is no sign of a user; waking on it would let the
    // window's own drawing keep it awake.
    QCoreApplication::sendEvent(&window, &update);
    EXPECT_TRUE(rest.isResting());

    // Disabled, it wakes for good.
    rest.setEnabled(false);
    EXPECT_FALSE(rest.isResting());
    manual.advance(60s);
    EXPECT_FALSE(rest.isResting());
    EXPECT_EQ(manual.pendingCount(), 0u);
}

TEST(WindowRest, ARestingWindowsAnimationsHoldUntilItIsUsed)
{
    // Declared before the scenes, so it is destroyed after them.
    ManualStandardScheduler manual;
    AnimationClock& clock = AnimationClock::shared();
    // One window that opts in, one that does not.
    QuickScene resting;
    QuickScene awake;
    ASSERT_TRUE(resting.load(R"qml(
import QtQuick
import QivletConfigUI
Item {
    WindowRestWatch {}
    AnimationClockUser {}
}
)qml",
                             QSize(100, 100)));
    ASSERT_TRUE(WindowRest::find(resting.window()) && WindowRest::find(resting.window())->isEnabled());
    EXPECT_EQ(clock.userCount(), 1);

    manual.scheduler.advance(WindowRest::restAfter);
    EXPECT_TRUE(WindowRest::find(resting.window())->isResting());
    EXPECT_FALSE(clock.isRunning());
    EXPECT_FALSE(AnimatedLightsTicker::shared().isTicking());
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);

    // The window that does not opt in keeps its animation going.
    ASSERT_TRUE(awake.load(R"qml(
import QtQuick
import QivletConfigUI
AnimationClockUser {}
)qml",
                           QSize(100, 100)));
    // Still 1, not 2: the resting window's animation has given up its place, and the user counted
    // here is the new scene's.
    EXPECT_EQ(clock.userCount(), 1);
    manual.scheduler.advance(WindowRest::restAfter + 1s);
    EXPECT_TRUE(clock.isRunning());
    awake.clear();
    // The resting scene is still loaded, yet it does not keep the clock running.
    EXPECT_FALSE(clock.isRunning());

    // A key in the resting window brings its animation back.
    send(resting.window(), kUses[0]);
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(clock.userCount(), 1);
    // Clearing the last scene must also take its rest timer away, as the pending count below
    // shows.
    resting.clear();
    EXPECT_EQ(clock.userCount(), 0);
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
}
