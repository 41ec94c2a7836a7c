// The real panel host offscreen: the controller's panel is a CorvanePanel at its frame,
// fronted and kept above, showing the kit's root view with the controller's content;
// closing it leaves the content to the controller.

#include "NotchPrinters.h"
#include "foundation/ManualScheduler.h"
#include "notch/Corvane.h"
#include "notch/CorvanePanel.h"
#include "notch/CorvaneWindowHost.h"
#include "platform/FakeScreenLayout.h"
#include "platform/FakeWindowShape.h"
#include "platform/FakeWindowStacking.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// One controller and one host go through compact, expanded, hidden and compact again. The order
// matters: each step starts from the state left by the one before, and the panel, namespace and
// expanded item kept early are compared at the end.
TEST(CorvaneWindowHost, ShowsTheControllersContentInAPanelAndKeepsItAfterTheClose)
{
    FakeScreenLayout screens;
    screens.axis = 1080;
    screens.list = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1052), QStringLiteral("A")}};
    FakeWindowShape shape;
    FakeWindowStacking stacking;
    ManualScheduler scheduler;
    QQmlEngine engine;
    // Locals are destroyed in reverse order, so the controller goes before the host it was given,
    // and the host before the engine and the fakes handed to it.
    CorvaneWindowHost host(engine, screens, shape, stacking);
    Corvane notch({host, scheduler, screens}, CorvaneHoverBehavior::keepVisible(), CorvaneStyle::notch(15, 20),
                  [] { return new QQuickItem; }, [] { return new QQuickItem; }, [] { return new QQuickItem; });

    EXPECT_FALSE(notch.compactLeadingContent()->isVisible()) << "shown only in a panel";
    EXPECT_EQ(notch.expandedContent(), nullptr) << "made when first needed";
    notch.compactInPlace(screens.list.first());
    scheduler.advance(1s);
    // A QPointer turns null when its object is deleted, which is how the end of the window is
    // checked after the hide.
    QPointer<CorvanePanel> panel = host.panel();
    const int namespaceId = notch.namespaceId();
    EXPECT_NE(namespaceId, 0) << "the first root view hands it over";
    ASSERT_TRUE(panel);
    // Half the screen each way, centred at the top with y counted upwards: x = (1920 - 960) / 2 =
    // 480, y = 1080 - 540 = 540.
    EXPECT_EQ(panel->frame(), QRectF(480, 540, 960, 540));
    // Turned over at the axis: 1080 - (540 + 540) = 0, so the window touches the screen's top
    // edge.
    EXPECT_EQ(panel->geometry(), QRect(480, 0, 960, 540)) << "top-left window geometry";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(stacking.kept.contains(panel.data()));
    EXPECT_EQ(host.screenName(), QStringLiteral("A"));
    EXPECT_TRUE(notch.compactLeadingContent()->isVisible());
    EXPECT_EQ(notch.expandedContent(), nullptr) << "resting compact makes no expanded content";

    // The first expansion makes it, into the panel already open.
    notch.expandInPlace(screens.list.first());
    scheduler.advance(1s);
    QQuickItem* expanded = notch.expandedContent();
    ASSERT_TRUE(expanded);
    EXPECT_EQ(host.panel(), panel.data()) << "expanded in place";
    EXPECT_EQ(expanded->window(), panel.data());
    EXPECT_TRUE(expanded->isVisible());
    // Advancing the scheduler is not enough here: the compact item becomes invisible while the
    // event loop runs.
    EXPECT_TRUE(waitForEvents([&] { return !notch.compactLeadingContent()->isVisible(); }))
        << "the compact side leaves";

    // Changing the list alone is enough, as the host looks its screen up there when asked. The
    // name is put back for the next showing.
    screens.list.first().name = QStringLiteral("gone");
    EXPECT_EQ(host.screenName(), std::nullopt) << "its screen went";
    screens.list.first().name = QStringLiteral("A");

    notch.hide();
    scheduler.advance(1s);
    EXPECT_FALSE(host.isOpen());
    // Deferred deletion waits for the event loop, so it is delivered by hand before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel) << "the window goes";
    ASSERT_EQ(notch.expandedContent(), expanded) << "the content stays with the controller";
    EXPECT_EQ(expanded->parentItem(), nullptr);
    EXPECT_FALSE(expanded->isVisible());

    // The next showing puts the same content into a new panel.
    notch.compactInPlace(screens.list.first());
    scheduler.advance(1s);
    ASSERT_TRUE(host.panel());
    EXPECT_EQ(notch.compactLeadingContent()->window(), host.panel());
    EXPECT_TRUE(notch.compactLeadingContent()->isVisible());
    // Expanded content, once made, joins the new panel even though that opens compact.
    EXPECT_EQ(expanded->window(), host.panel());
    EXPECT_FALSE(expanded->isVisible()) << "its slot does not show it";
    EXPECT_EQ(notch.namespaceId(), namespaceId) << "a later root view keeps the namespace";
}
