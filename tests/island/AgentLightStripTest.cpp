/*
 * Tests a strip of LEDs whose look follows from status, time and position. Static functions for
 * brightness, geometry, colour and frame timing are fed tables of numbers. Painting is checked on
 * offscreen images, either at a given time through paintFrame or through paint, which follows the
 * clock. The last test loads strips from QML and watches them join and leave the shared ticker as
 * status and window visibility change. Where the clock matters, a ManualStandardScheduler is
 * installed before the strips exist, so the test moves time itself.
 */
#include "island/NimboBarAgentLightStripItem.h"

#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"
#include "ui/AnimatedLightsItem.h"
#include "ui/AnimatedLightsTicker.h"

#include <QImage>
#include <QPainter>
#include <QQmlProperty>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

using Strip = NimboBarAgentLightStripItem;
using S = NimboBarAgentStatus;

// Paints one frame of `item` at t into an image of the item's size.
QImage paintFrame(const Strip& item, double t)
{
    // Rounding up keeps the partly covered last pixel when the item's size is fractional.
    QImage image(int(std::ceil(item.width())), int(std::ceil(item.height())), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill, comparing two frames or testing
    // for alpha 0 would mean nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paintAt(&painter, t);
    return image;
}

}  // namespace

TEST(NimboBarAgentLightStrip, BrightnessFollowsEachStatusAnimation)
{
    // At this time the coding head stands at 0.5. An LED at 0.25 is 0.25 away and keeps 0.2 of the
    // 0.82 range, giving 0.344; at 0.8125 the distance is 0.3125 and just the base 0.18 remains.
    // With -headHalf the head is at -0.5, a full 1 away from p 0.5, so that LED stays at the base.
    const double headHalf = 0.5 / 1.8;  // 1.8 t has the fraction 0.5
    const struct {
        S status;
        double t, p, brightness;
    } cases[] = {
        {S::coding, headHalf, 0.5, 1.0},
        {S::coding, headHalf, 0.25, 0.18 + 0.82 * 0.2},
        {S::coding, headHalf, 0.8125, 0.18},
        {S::coding, headHalf, 0.1, 0.18},
        {S::coding, -headHalf, 0.5, 0.18},  // the head keeps the sign of t
        {S::error, 0.1, 0.3, 1.0},
        {S::error, 0.3, 0.3, 0.12},
        {S::error, 0.6, 0.9, 1.0},
        {S::error, 0.8, 0.0, 0.12},
        {S::idle, 0, 0.7, 0.675},
        {S::approval, 0.1, 0.2, 1.0},
        {S::approval, 0.5, 0.2, 0.18},
        {S::completed, 0, 0.4, 0.4},
        {S::completed, M_PI / 20, 0.4, 1.0},
        {S::listening, 0, 0.25, 1.0},
        {S::listening, 0, 0.5, 0.15},
        {S::thinking, 0, 0, 0.6},
        {S::searching, 0, 0.125, 1.0},
    };
    // The error rows follow quarter seconds: 0.1 and 0.6 fall in quarters 0 and 2 and are fully
    // lit, 0.3 and 0.8 fall in quarters 1 and 3 and drop to 0.12.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << NimboBarAgentStatuses::title(c.status).toStdString() << " t " << c.t << " p " << c.p);
        EXPECT_NEAR(Strip::brightness(c.status, c.t, c.p), c.brightness, 1e-9);
    }
    // Only a brightness above one half glows.
    EXPECT_FALSE(Strip::glows(0.5));
    // The limit is strict: 0.5 itself does not glow, the smallest step above it does.
    EXPECT_TRUE(Strip::glows(0.5000001));
    EXPECT_DOUBLE_EQ(Strip::fillOpacity(0), 0.14);
}

TEST(NimboBarAgentLightStrip, GeometryStepsFromTheWholeWidthAndColoursAlternate)
{
    const struct {
        qint64 leds;
        bool recess;
        double step, dot, inset;
    } cases[] = {
        {32, false, 310.0 / 31, 0.42 * 7, 2},   // the capsule's strip: the height decides the dot
        {0, false, 310, 0.42 * 7, 2},
        {1, true, 310, 0.42 * 7, 6},
        {40, false, 310.0 / 39, 0.42 * 7, 2},
        {400, false, 310.0 / 399, 0.42 * 310 / 399, 2},  // dense: the step decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leds);
        const auto g = Strip::geometry(310, 7, c.leds, c.recess);
        // The width is divided by the gaps between LEDs, and by at least one: 32 LEDs have 31 gaps
        // and a step of 10, while 0 and 1 LED both give 310 instead of a division by zero or a
        // negative step.
        EXPECT_DOUBLE_EQ(g.step, c.step);
        // The dot is 0.42 of the smaller of height and step. With 400 LEDs the step is about 0.78,
        // below the height of 7, so the dot shrinks to about 0.33.
        EXPECT_DOUBLE_EQ(g.dot, c.dot);
        EXPECT_EQ(g.inset, c.inset);
        EXPECT_DOUBLE_EQ(g.centreX(0), c.inset);
    }
    // A single LED has no gap to divide by and takes position 0. Otherwise it is the index over
    // count - 1, so index 2 of 5 gives 2 / 4.
    EXPECT_EQ(Strip::position(0, 1), 0);
    EXPECT_EQ(Strip::position(31, 32), 1);
    EXPECT_EQ(Strip::position(2, 5), 0.5);
    // Odd counts end on the primary colour, even ones on the secondary.
    EXPECT_EQ(Strip::ledColor(S::coding, 2), NimboBarAgentStatuses::lightPrimary(S::coding));
    EXPECT_EQ(Strip::ledColor(S::coding, 3), NimboBarAgentStatuses::lightSecondary(S::coding));
    EXPECT_EQ(Strip::ledColor(S::completed, 0), QColor(Qt::white));
    EXPECT_EQ(Strip::ledColor(S::completed, 1), QColor::fromRgbF(0.75f, 0.85f, 1.0f));
}

TEST(NimboBarAgentLightStrip, PaintsEachLedWithAGlowOnlyWhenBright)
{
    Strip item;
    item.setStripWidth(100);
    item.setSize(QSizeF(120, 10));
    item.setStatus(S::error);
    // No LEDs: nothing at all.
    EXPECT_TRUE(paintFrame(item, 0.1) == [&] {
        QImage empty(120, 10, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());

    item.setLedCount(1);
    const auto g = Strip::geometry(100, 10, 1, false);
    // With one LED the step is 100, so the height of 10 decides: the dot is 4.2 and the overhang
    // 2.1 + 1.4 = 3.5.
    EXPECT_DOUBLE_EQ(item.overhang(), g.dot / 2 + 1.4);
    // The one LED sits on the canvas's left edge, `overhang` into the item.
    const int cx = int(item.overhang() + g.inset);
    // The LED's centre is at 3.5 + 2 = 5.5 and its dot ends at 7.6. This comes to 8.5, hence pixel
    // 8, which lies wholly outside the dot but within the 1.4 that the overhang adds, so any paint
    // found there is glow.
    const int glowX = int(item.overhang() + g.inset + g.dot / 2 + 0.9);
    const QImage bright = paintFrame(item, 0.1);  // alert on: brightness 1
    const QImage dim = paintFrame(item, 0.3);     // alert off: 0.12
    // QColor::rgb ignores the alpha, so the colour is compared here and the opacity separately
    // below.
    EXPECT_EQ(bright.pixelColor(cx, 5).rgb(), NimboBarAgentStatuses::lightPrimary(S::error).rgb());
    EXPECT_NEAR(bright.pixelColor(cx, 5).alphaF(), 1.0, 0.02);
    // The fill opacity runs from 0.14 at brightness 0 to 1 at brightness 1; 0.12 gives about
    // 0.243.
    EXPECT_NEAR(dim.pixelColor(cx, 5).alphaF(), 0.14 + 0.86 * 0.12, 0.02);
    EXPECT_NEAR(bright.pixelColor(glowX, 5).alphaF(), 0.28, 0.06);
    EXPECT_EQ(dim.pixelColor(glowX, 5).alpha(), 0);
}

TEST(NimboBarAgentLightStrip, AFrameIsDueOnlyWhenTheStatusLooksDifferent)
{
    struct Case {
        S status;
        double shown, t;
        bool due;
    };
    // shown is the time of the frame on screen and t the time asked about. For approval, π/8 is
    // about 0.393: 0.30 and 0.38 both lie before it and look the same, while 0.41 lies past it.
    // For error the flip at 0.25 separates 0.24 from 0.26.
    const Case cases[] = {
        {S::idle, 0, 10, false},
        // The slow waves every third or second tick of 34 ms.
        {S::thinking, 0, 0.068, false},
        {S::thinking, 0, 0.102, true},
        {S::listening, 0, 0.034, false},
        {S::searching, 0, 0.068, true},
        // The sweep and the flash every tick.
        {S::coding, 0, 0.034, true},
        {S::completed, 0, 0.034, true},
        // The blinks when they flip: sin(8t) turns at π/8, the alert at each quarter second.
        {S::approval, 0.30, 0.38, false},
        {S::approval, 0.38, 0.41, true},
        {S::error, 0.20, 0.24, false},
        {S::error, 0.24, 0.26, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NimboBarAgentStatuses::title(c.status).toStdString() << " " << c.shown
                                        << " → " << c.t);
        EXPECT_EQ(Strip::isFrameDue(c.status, c.shown, c.t), c.due);
    }
}

TEST(NimboBarAgentLightStrip, IdleStandsStillAtTheMiddleOfItsBreath)
{
    ManualStandardScheduler manual;
    Strip item;
    item.setStripWidth(100);
    item.setSize(QSizeF(120, 10));
    item.setLedCount(8);
    // Unlike paintFrame, this calls paint without a time, so the picture depends on the
    // scheduler's clock.
    const auto painted = [&] {
        QImage image(120, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
        return image;
    };
    const QImage first = painted();
    // No status has been set, so the strip is idle by default; its picture equals the one for time
    // 0 whatever the clock says.
    EXPECT_TRUE(first == paintFrame(item, 0));
    manual.scheduler.advance(700ms);
    EXPECT_TRUE(painted() == first);
    // Any other status moves with the clock.
    item.setStatus(S::thinking);
    const QImage thinking = painted();
    manual.scheduler.advance(700ms);
    EXPECT_FALSE(painted() == thinking);
}

TEST(NimboBarAgentLightStrip, StripsOfOneWindowShareOneTickerWhileShown)
{
    // Declared before the scene, so it is destroyed after it and the strips never outlive the
    // scheduler they tick on.
    ManualStandardScheduler manual;
    QuickScene scene;
    QQuickItem* root = scene.load(R"qml(
import QtQuick
import NimboBar
Column {
    NimboBarAgentLightStrip { objectName: "a"; width: 300; height: 7; ledCount: 32
                              status: NimboBarAgentStatuses.NimboBarAgentStatus.coding }
    NimboBarAgentLightStrip { objectName: "b"; width: 200; height: 16; ledCount: 40
                              status: NimboBarAgentStatuses.NimboBarAgentStatus.thinking }
    NimboBarAgentLightStrip { objectName: "idle"; width: 200; height: 16; ledCount: 40 }
}
)qml",
                                  QSize(400, 100));
    ASSERT_TRUE(root);
    QQuickItem* a = scene.findItem(QStringLiteral("a"));
    QQuickItem* b = scene.findItem(QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    // The named item is the QML wrapper; the strip that paints and animates is a child object
    // inside it.
    auto* ledsA = a->findChild<Strip*>();
    auto* ledsB = b->findChild<Strip*>();
    ASSERT_TRUE(ledsA && ledsB);
    EXPECT_EQ(QQmlProperty::read(a, QStringLiteral("Accessible.name"), qmlContext(a)).toString(),
              QStringLiteral("Agent 灯带：Coding"));
    EXPECT_EQ(QQmlProperty::read(b, QStringLiteral("Accessible.name"), qmlContext(b)).toString(),
              QStringLiteral("Agent 灯带：Thinking"));
    // The LEDs reach past the strip's frame on both sides.
    EXPECT_DOUBLE_EQ(ledsA->x(), -ledsA->overhang());
    // The overhang counts twice, once per side, matching the negative x above. Without that room
    // the edge LEDs and their glow would be cut off.
    EXPECT_DOUBLE_EQ(ledsA->width(), 300 + 2 + 2 * ledsA->overhang());
    EXPECT_DOUBLE_EQ(ledsA->stripWidth(), 300);

    // Idle stands still, on screen or not: it takes no ticks.
    QQuickItem* idle = scene.findItem(QStringLiteral("idle"));
    ASSERT_TRUE(idle);
    EXPECT_EQ(QQmlProperty::read(idle, QStringLiteral("Accessible.name"), qmlContext(idle)).toString(),
              QStringLiteral("Agent 灯带：Waiting"));
    auto* ledsIdle = idle->findChild<Strip*>();
    ASSERT_TRUE(ledsIdle);
    EXPECT_FALSE(ledsIdle->isAnimating());
    EXPECT_TRUE(ledsA->isAnimating() && ledsB->isAnimating());
    // Two animated strips but one pending timer: the ticker holds it for both, and the idle strip
    // adds none.
    EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
    for (int frame = 0; frame < 3; ++frame) {
        manual.scheduler.advance(AnimatedLightsItem::framePeriod);
        // Each tick must schedule exactly one successor; none would freeze the lights, and more
        // would pile up with every frame.
        EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
        // Both paint the same moment, the frame's.
        EXPECT_EQ(ledsA->seconds(), ledsB->seconds());
        // Both sides divide the same whole milliseconds by 1000, so exact comparison of doubles
        // holds.
        EXPECT_EQ(ledsA->seconds(), double(manual.scheduler.clock().now().toMSecsSinceEpoch()) / 1000);
    }
    // The count covers the whole shared ticker, so an animated strip left over from another test
    // would break it.
    EXPECT_EQ(AnimatedLightsTicker::shared().itemCount(), 2);
    // A status that acts something out joins the ticker; idle again leaves it.
    ledsIdle->setStatus(S::approval);
    EXPECT_TRUE(ledsIdle->isAnimating());
    EXPECT_EQ(AnimatedLightsTicker::shared().itemCount(), 3);
    ledsIdle->setStatus(S::idle);
    EXPECT_FALSE(ledsIdle->isAnimating());
    EXPECT_EQ(AnimatedLightsTicker::shared().itemCount(), 2);

    scene.window().hide();
    // Hiding the window stops the strips without touching their status, and with the last one gone
    // the ticker drops its timer.
    EXPECT_FALSE(ledsA->isAnimating() || ledsB->isAnimating());
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
    EXPECT_FALSE(AnimatedLightsTicker::shared().isTicking());
    scene.window().show();
    EXPECT_EQ(manual.scheduler.pendingCount(), 1u);
    // The window is shown again at this point, so the timer must go because the items are removed,
    // not because they are hidden.
    scene.clear();
    EXPECT_EQ(manual.scheduler.pendingCount(), 0u);
}
