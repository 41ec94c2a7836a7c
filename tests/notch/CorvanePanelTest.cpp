// The panel window offscreen: its flags, its frame through the one flip, and the shape
// its drawn-region items make, as handed to the window shape.

#include "NotchPrinters.h"
#include "notch/CorvaneDrawnRegion.h"
#include "notch/CorvanePanel.h"
#include "notch/NotchScreen.h"
#include "platform/FakeScreenLayout.h"
#include "platform/FakeWindowShape.h"
#include "platform/FakeWindowStacking.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a real CorvanePanel against fakes for the screen layout, the window shape and the
// stacking, so that what the panel hands to them can be read back. A test gives the panel a frame,
// orders it front, loads QML items into it and compares the region held by the fake shape with
// points and rectangles. Changes to the items reach that region when events are processed or when
// updateDrawnRegion() is called.
class Panel : public ::testing::Test {
protected:
    void SetUp() override { screens.axis = 1080; }

    // Content for the panel: a notch band 300 × 40 at (10, 0) and a card 100 × 50 at
    // (100, 100) with a radius of 10; `card` starts hidden.
    void loadContent()
    {
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import CorvaneKit
Item {
    width: 600; height: 400
    CorvaneDrawnRegion { objectName: "band"; x: 10; width: 300; height: 40 }
    Item {
        objectName: "cardParent"
        CorvaneDrawnRegion { objectName: "card"; x: 100; y: 100; width: 100; height: 50; radius: 10; visible: false }
    }
}
)",
                          QUrl());
        content.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(content) << qPrintable(component.errorString());
        // Only the visual parent is set here; the unique_ptr still owns the item. `content` is the
        // last member, so it is destroyed before the panel and the engine.
        content->setParentItem(panel.contentItem());
        QCoreApplication::processEvents();
    }
    CorvaneDrawnRegion* region(const char* name) const
    {
        return content->findChild<CorvaneDrawnRegion*>(QString::fromLatin1(name));
    }
    // The fake is keyed by a non-const window pointer, hence the cast in a const method.
    QRegion shaped() const { return shape.regions.value(const_cast<CorvanePanel*>(&panel)); }

    FakeScreenLayout screens;
    FakeWindowShape shape;
    FakeWindowStacking stacking;
    QQmlEngine engine;
    CorvanePanel panel{screens, shape, stacking};
    std::unique_ptr<QQuickItem> content;
};

}  // namespace

TEST_F(Panel, IsAFramelessTransparentWindowOutsideTheWindowManager)
{
    EXPECT_TRUE(panel.flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.flags().testFlag(Qt::BypassWindowManagerHint));
    EXPECT_TRUE(panel.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(panel.flags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "its content may ask for the keyboard";
    EXPECT_EQ(panel.color(), QColor(Qt::transparent));
    EXPECT_EQ(panel.format().alphaBufferSize(), 8);

    const std::pair<const char*, bool> platforms[] = {
        {"xcb", true}, {"offscreen", true}, {"wayland", false}, {"minimal", false}};
    for (const auto& [platform, supported] : platforms)
        EXPECT_EQ(CorvanePanel::isSupportedOn(QString::fromLatin1(platform)), supported) << platform;
}

TEST_F(Panel, FrameIsInBottomLeftCoordinatesAndFlippedOnce)
{
    // Frame and visible frame are equal, so no top panel gives a height and the notch is 24 high;
    // 300 wide and centred, it starts at (1920 - 300) / 2 = 810.
    const QRectF notch = NotchScreen::ofDesktop({{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}).notchFrameWithMenubarAsBackup();
    panel.setFrame(notch);
    // With the axis at 1080, a frame with its bottom at 1056 and a height of 24 gets the window
    // top 1080 - (1056 + 24) = 0.
    EXPECT_EQ(panel.geometry(), QRect(810, 0, 300, 24));
    EXPECT_EQ(panel.frame(), notch);
}

TEST_F(Panel, OrderingFrontShapesItFirstAndKeepsItAbove)
{
    panel.setFrame({480, 540, 960, 540});
    panel.orderFront();
    EXPECT_TRUE(panel.isVisible());
    ASSERT_EQ(shape.calls, 1);
    EXPECT_TRUE(shaped().isEmpty()) << "nothing drawn yet: no pointer anywhere";
    EXPECT_EQ(stacking.kept, QList<QWindow*>{&panel});

    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(stacking.kept.isEmpty());
}

TEST_F(Panel, ShapeIsWhatTheDrawnRegionsCover)
{
    panel.setFrame({480, 540, 960, 540});
    panel.orderFront();
    loadContent();
    // The window stands at x 480, yet the region starts at 10: it is relative to the panel. The
    // hidden card adds nothing.
    EXPECT_EQ(shaped(), QRegion(10, 0, 300, 40));
    EXPECT_EQ(panel.drawnRegion(), shaped());

    // The notch outline: the flares' corners and the rounded bottom corners are left out.
    region("band")->setTopCornerRadius(15);
    region("band")->setBottomCornerRadius(20);
    QCoreApplication::processEvents();
    const QRegion band = shaped();
    // The five points tested here lie inside the 300 × 40 box, so the false ones can only be cut
    // away by the outline's curves.
    EXPECT_TRUE(band.contains(QPoint(160, 20)));
    EXPECT_TRUE(band.contains(QPoint(20, 1))) << "the flare widens to the top";
    EXPECT_FALSE(band.contains(QPoint(12, 4))) << "beside the left flare";
    EXPECT_FALSE(band.contains(QPoint(26, 38))) << "outside the bottom-left corner";
    EXPECT_FALSE(band.contains(QPoint(301, 38)));
    EXPECT_TRUE(band.subtracted(QRegion(10, 0, 300, 40)).isEmpty());

    // A second area joins while shown, and leaves when its parent fades out.
    region("card")->setVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shaped().contains(QPoint(150, 125)));
    EXPECT_FALSE(shaped().contains(QPoint(101, 101))) << "a rounded corner";
    EXPECT_TRUE(band.subtracted(shaped()).isEmpty());
    // The card's own visible and opacity stay as they are, so its ancestors have to be taken into
    // account to drop it.
    content->findChild<QQuickItem*>(QStringLiteral("cardParent"))->setOpacity(0);
    panel.updateDrawnRegion();
    EXPECT_EQ(shaped(), band);

    // Moving and scaling are followed; an item gone takes its area with it.
    content->setPosition({5, 0});
    panel.updateDrawnRegion();
    EXPECT_EQ(shaped(), band.translated(5, 0));
    // Square corners make the scaled region an exact rectangle: x is 5 + 10 × 0.5 = 10, and 300 ×
    // 40 becomes 150 × 20.
    region("band")->setTopCornerRadius(0);
    region("band")->setBottomCornerRadius(0);
    // The default origin is the centre, which would put the scaled band at (160, 100) instead.
    content->setTransformOrigin(QQuickItem::TopLeft);
    content->setScale(0.5);
    panel.updateDrawnRegion();
    EXPECT_EQ(shaped(), QRegion(10, 0, 150, 20));
    const int calls = shape.calls;
    panel.updateDrawnRegion();
    EXPECT_EQ(shape.calls, calls) << "an unchanged region is not handed on again";
    // The card's parent is still at opacity 0, so the band was the last item with an area.
    delete region("band");
    QCoreApplication::processEvents();
    EXPECT_TRUE(shaped().isEmpty());
}
