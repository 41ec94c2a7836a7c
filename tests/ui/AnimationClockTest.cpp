/*
 * Drives the shared animation clock with a scheduler advanced by hand and checks that it runs only
 * while a visible item uses it. The QML scene supplies two users and a property bound to the
 * clock's seconds. Hiding an item, hiding the window and clearing the scene then take users away,
 * and the scheduler's pending count tells whether another tick is still due.
 */
#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"
#include "ui/AnimatedLightsItem.h"
#include "ui/AnimatedLightsTicker.h"
#include "ui/AnimationClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(AnimationClock, RunsOnTheSharedTickerOnlyWhileAUserIsOnScreen)
{
    // Made before the scene, so that the ticks its users start land on this scheduler.
    ManualStandardScheduler manual;
    AnimationClock& clock = AnimationClock::shared();
    QuickScene scene;
    QQuickItem* root = scene.load(R"qml(
import QtQuick
import QivletConfigUI
Item {
    property real shown: AnimationClock.seconds
    AnimationClockUser { objectName: "a" }
    AnimationClockUser { objectName: "b" }
}
)qml",
                                  QSize(100, 100));
    ASSERT_TRUE(root);
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(clock.userCount(), 2);
    EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
    // Two users but one ticker item: the clock registers once for both.
    EXPECT_EQ(AnimatedLightsTicker::shared().itemCount(), 1);
    // 978307200 is the Unix time at which 2001 began in UTC.
    const double since2001 = double(manual.scheduler.clock().now().toMSecsSinceEpoch()) / 1000 - 978307200.0;
    EXPECT_DOUBLE_EQ(clock.seconds(), since2001);

    // A second: every frame moves the clock, at most 30 and 20 times.
    QSignalSpy frames(&clock, &AnimationClock::frame);
    QSignalSpy coarse(&clock, &AnimationClock::coarseFrame);
    for (int i = 0; i < 30; ++i)
        manual.scheduler.advance(AnimatedLightsItem::framePeriod);
    EXPECT_EQ(frames.count(), 30);
    // 30 steps of 34 ms make 1.02 s, which leaves room for 20 coarse frames at 20 a second; every
    // other frame would give 15.
    EXPECT_LE(coarse.count(), 20);
    EXPECT_GE(coarse.count(), 14);
    EXPECT_DOUBLE_EQ(clock.seconds(), since2001 + 30 * 0.034);
    EXPECT_DOUBLE_EQ(root->property("shown").toDouble(), clock.seconds());

    // One user hidden keeps it going; the window hidden stops it.
    scene.findItem(QStringLiteral("a"))->setVisible(false);
    EXPECT_EQ(clock.userCount(), 1);
    EXPECT_TRUE(clock.isRunning());
    scene.window().hide();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
    scene.window().show();
    // Item "a" is still hidden, so the shown window brings back "b" alone.
    EXPECT_EQ(clock.userCount(), 1);
    scene.clear();
    EXPECT_EQ(clock.userCount(), 0);
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
}
