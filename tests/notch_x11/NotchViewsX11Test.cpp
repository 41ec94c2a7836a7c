// The notch views in a real panel on the X display: the pointer's region follows the
// island's capsule compact and expanded, and is empty once the notch hides.

#include "foundation/ManualScheduler.h"
#include "notch/Corvane.h"
#include "notch/CorvanePanel.h"
#include "notch/CorvaneWindowHost.h"
#include "notch/NotchShape.h"
#include "platform/ScreenLayout.h"
#include "support/WaitUntil.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>


#include <cmath>

// After Qt: X11 defines names Qt uses.
#include "XShapeRegion.h"

using namespace std::chrono_literals;

namespace {

// Only the extent is compared, not the rounded outline; an empty region gives an empty rectangle,
// which the check after hiding relies on.
QRect inputBounds(Display* display, Window window) { return xShapeRegion(display, window, ShapeInput).boundingRect(); }

// One pixel of slack at the sides and the bottom absorbs the rounding of fractional outlines; the
// top must match exactly, since the capsule starts at the panel's 0.
bool near(const QRect& a, const QRect& b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.right() - b.right()) <= 1 && a.top() == b.top()
           && std::abs(a.bottom() - b.bottom()) <= 1;
}

// The item outlives the local component and belongs to whoever receives it. Null if the QML fails
// to compile or its root is no QQuickItem.
QQuickItem* sample(QQmlEngine& engine, const char* qml)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\n") + qml, QUrl());
    return qobject_cast<QQuickItem*>(component.create());
}

}  // namespace

TEST(NotchViewsX11, TheInputRegionFollowsTheCapsule)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const std::optional<ScreenFrame> screen = ScreenLayout::standard().mainScreen();
    ASSERT_TRUE(screen);

    ManualScheduler scheduler;
    QQmlEngine engine;
    CorvaneWindowHost host(engine);
    Corvane notch({host, scheduler, ScreenLayout::standard()}, CorvaneHoverBehavior::keepVisible(),
                  CorvaneStyle::notch(15, 20),
                  [&] { return sample(engine, "Item { implicitWidth: 440; implicitHeight: 120 }"); },
                  [&] { return sample(engine, "Item { implicitWidth: 120; implicitHeight: 20 }"); },
                  [&] { return sample(engine, "Item { implicitWidth: 40; implicitHeight: 20 }"); });
    notch.setIslandShellWidth(450);
    notch.setDisableCompactTrailing(true);

    // The scheduler's time moves only by hand, so work that is due has to be run before the panel
    // is looked up.
    notch.compactInPlace(*screen);
    scheduler.runDue();
    CorvanePanel* panel = host.panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 20000));
    const auto id = Window(panel->winId());
    // The capsule at the panel's top centre: W + H + 18 by H + 18 with radii half its
    // height, 0.5 in at each end; its region as the panel makes it from the outline.
    const qreal h = notch.notchSize().height() + 18;
    const qreal panelWidth = panel->width();
    // Both radii come from the compact height h, for the expanded outline too. With a notch 30
    // high, h is 48 and the compact capsule 450 + 48 = 498 wide.
    auto capsule = [&](qreal width, qreal height) {
        const QRectF shape((panelWidth - width) / 2 + 0.5, 0, width - 1, height);
        return QRegion(NotchShape::path(shape, h / 2, h / 2).toFillPolygon().toPolygon(), Qt::WindingFill).boundingRect();
    };
    const QRect compact = capsule(450 + h, h);
    // The panel sets its region on Qt's connection while the test reads it on its own, so the
    // check repeats as events run.
    EXPECT_TRUE(waitForEvents([&] {
        XSync(display, False);
        return near(inputBounds(display, id), compact);
    })) << "compact: " << qPrintable(QDebug::toString(inputBounds(display, id))) << " not "
        << qPrintable(QDebug::toString(compact));

    notch.expandInPlace(*screen);
    scheduler.runDue();
    // A notch 30 high gives 10.5 and an expanded height of 120 + 10.5 + 6 = 136.5; one 20 high
    // would give 7, raised to 8. The 120 is the expanded item's implicit height, while the width
    // stays that of the compact capsule.
    const qreal top = std::max(0.35 * notch.notchSize().height(), 8.0);
    const QRect expanded = capsule(450 + h, 120 + top + 6);
    EXPECT_TRUE(waitForEvents([&] {
        XSync(display, False);
        return near(inputBounds(display, id), expanded);
    })) << "expanded: " << qPrintable(QDebug::toString(inputBounds(display, id))) << " not "
        << qPrintable(QDebug::toString(expanded));

    notch.hide();
    // The scheduler has not been advanced since hiding, so the region must empty without waiting
    // for the delayed close, which the second below brings.
    EXPECT_TRUE(waitForEvents([&] {
        XSync(display, False);
        return inputBounds(display, id).isEmpty();
    })) << "hidden, before the panel closes";
    scheduler.advance(1s);
    EXPECT_FALSE(host.isOpen());
    XCloseDisplay(display);
}
