// The notch panel on the X display: it bypasses the window manager, comes back on top
// when the manager restacks or, without one, when a managed window maps or rises,
// takes the pointer only where its views draw (a click elsewhere reaches the window
// below), and is cut to that region where no compositing manager runs.

#include "notch/CorvaneDrawnRegion.h"
#include "notch/CorvanePanel.h"
#include "platform/QtScreenLayout.h"
#include "platform/WindowShape.h"
#include "platform/WindowStacking.h"
#include "support/SoftwareX11Windows.h"
#include "support/WaitUntil.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

// After Qt: X11 defines names Qt uses.
#include "XShapeRegion.h"

#include <memory>

namespace {

const bool g_platform = useSoftwareX11Windows();

// A plain window that counts the presses it gets.
class BehindWindow final : public QRasterWindow {
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Sees a property of the root window change on Qt's own connection.
class RootPropertyWatch final : public QAbstractNativeEventFilter {
public:
    explicit RootPropertyWatch(unsigned long watched) : atom(watched)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY
            && static_cast<const xcb_property_notify_event_t*>(message)->atom == atom)
            seen = true;
        return false;
    }

    unsigned long atom;
    bool seen = false;
};

// Stacking order, bottom first, of the root's children.
int stackIndex(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    int index = -1;
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] == window)
            index = int(i);
    XFree(children);
    return index;
}

class PanelX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);

        // A panel at (100, 100), 400 × 200 in window coordinates, whose views draw a band
        // 200 × 40 at its top centre; a click there lands in `hits`.
        panel = std::make_unique<CorvanePanel>();
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import CorvaneKit
Item {
    width: 400; height: 200
    property int hits: 0
    Rectangle {
        objectName: "band"
        x: 100; width: 200; height: 40; color: "black"
        CorvaneDrawnRegion { anchors.fill: parent }
        MouseArea { anchors.fill: parent; onPressed: hits++ }
    }
}
)",
                          QUrl());
        content.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(content) << qPrintable(component.errorString());
        content->setParentItem(panel->contentItem());
        panel->setGeometry(100, 100, 400, 200);
    }
    void TearDown() override
    {
        content.reset();
        panel.reset();
        if (display)
            XCloseDisplay(display);
    }

    Window panelId() const { return Window(panel->winId()); }
    // A window over the panel's place, at (50, 50), 600 × 400, once it shows.
    static bool showBehind(BehindWindow& window)
    {
        window.setGeometry(50, 50, 600, 400);
        window.show();
        return QTest::qWaitForWindowExposed(&window, 20000);
    }
    // Runs this process's events until what the X server sent it before is handled:
    // a change of the root made now reaches it after all of that.
    bool catchUp()
    {
        RootPropertyWatch marker(XInternAtom(display, "QIVLET_TEST_MARKER", False));
        const Window root = DefaultRootWindow(display);
        XChangeProperty(display, root, marker.atom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&root), 1);
        XFlush(display);
        return waitForEvents([&] { return marker.seen; });
    }
    void click(QPoint at)
    {
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    Display* display = nullptr;
    QQmlEngine engine;
    std::unique_ptr<CorvanePanel> panel;
    std::unique_ptr<QQuickItem> content;
};

}  // namespace

Q_IMPORT_QML_PLUGIN(CorvaneKitPlugin)

TEST_F(PanelX11, BypassesTheWindowManagerWithoutTakingTheFocus)
{
    panel->orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 20000));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, panelId(), &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(QRect(attributes.x, attributes.y, attributes.width, attributes.height), QRect(100, 100, 400, 200));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    EXPECT_NE(focus, panelId());
}

TEST_F(PanelX11, ComesBackOnTopWhenTheWindowManagerRestacks)
{
    panel->orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 20000));
    BehindWindow other;
    ASSERT_TRUE(showBehind(other));
    const auto otherId = Window(other.winId());
    XRaiseWindow(display, otherId);
    XSync(display, False);
    ASSERT_GT(stackIndex(display, otherId), stackIndex(display, panelId()));

    // What a window manager does after it restacked.
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    XChangeProperty(display, DefaultRootWindow(display), stacking, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&otherId), 1);
    XFlush(display);
    EXPECT_TRUE(waitUntil([&] { return stackIndex(display, panelId()) > stackIndex(display, otherId); }));

    // A released panel stays where it is put.
    WindowStacking::standard().release(*panel);
    XRaiseWindow(display, otherId);
    XChangeProperty(display, DefaultRootWindow(display), stacking, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&otherId), 1);
    ASSERT_TRUE(catchUp());
    EXPECT_GT(stackIndex(display, otherId), stackIndex(display, panelId()));
}

TEST_F(PanelX11, StaysOnTopOfManagedWindowsWithoutAWindowManager)
{
    panel->orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 20000));
    // A window mapped after it, then raised by its program: the panel comes back above.
    BehindWindow other;
    ASSERT_TRUE(showBehind(other));
    const auto otherId = Window(other.winId());
    EXPECT_TRUE(waitUntil([&] { return stackIndex(display, panelId()) > stackIndex(display, otherId); }));
    XRaiseWindow(display, otherId);
    XFlush(display);
    EXPECT_TRUE(waitUntil([&] { return stackIndex(display, panelId()) > stackIndex(display, otherId); }));

    // Another program's menu, which bypasses the manager as well, stays above it.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window menu = XCreateWindow(display, DefaultRootWindow(display), 150, 100, 100, 100, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, menu);
    ASSERT_TRUE(catchUp());
    QCoreApplication::processEvents();
    XSync(display, False);
    EXPECT_GT(stackIndex(display, menu), stackIndex(display, panelId()));
    XDestroyWindow(display, menu);
    XSync(display, False);
}

TEST_F(PanelX11, TakesThePointerOnlyWhereItsViewsDraw)
{
    BehindWindow other;
    ASSERT_TRUE(showBehind(other));
    panel->orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 20000));
    ASSERT_TRUE(waitForEvents([&] { return panel->drawnRegion() == QRegion(100, 0, 200, 40); }));
    EXPECT_EQ(xShapeRegion(display, panelId(), ShapeInput), QRegion(100, 0, 200, 40));

    // A transparent pixel of the panel: the click goes to the window below.
    click({100 + 20, 100 + 150});
    EXPECT_TRUE(waitForEvents([&] { return other.presses == 1; }));
    EXPECT_EQ(content->property("hits").toInt(), 0);
    // On the band: the panel's own.
    click({100 + 200, 100 + 20});
    EXPECT_TRUE(waitForEvents([&] { return content->property("hits").toInt() == 1; }));
    EXPECT_EQ(other.presses, 1);

    // Nothing drawn: no input rectangle at all.
    content->findChild<QQuickItem*>(QStringLiteral("band"))->setVisible(false);
    ASSERT_TRUE(waitForEvents([&] { return panel->drawnRegion().isEmpty(); }));
    XSync(display, False);
    int count = -1;
    int ordering = 0;
    XFree(XShapeGetRectangles(display, panelId(), ShapeInput, &count, &ordering));
    EXPECT_EQ(count, 0);
}

TEST_F(PanelX11, WithoutACompositorTheWindowIsCutToTheRegion)
{
    const auto cm = XInternAtom(display, ("_NET_WM_CM_S" + std::to_string(DefaultScreen(display))).c_str(), False);
    ASSERT_EQ(XGetSelectionOwner(display, cm), Window(None)) << "the test display runs no compositor";
    QRasterWindow window;
    window.setGeometry(0, 0, 300, 200);
    const QRegion region = QRegion(10, 0, 280, 30) + QRegion(100, 30, 100, 10);

    WindowShape::standard().setDrawnRegion(window, region);
    XSync(display, False);
    const auto id = Window(window.winId());
    EXPECT_EQ(xShapeRegion(display, id, ShapeInput), region);
    EXPECT_EQ(xShapeRegion(display, id, ShapeBounding), region);

    // With a compositor the transparent pixels blend: only the input is cut.
    const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, cm, owner, CurrentTime);
    XSync(display, False);
    WindowShape::standard().setDrawnRegion(window, region);
    XSync(display, False);
    EXPECT_EQ(xShapeRegion(display, id, ShapeInput), region);
    EXPECT_EQ(xShapeRegion(display, id, ShapeBounding), QRegion(0, 0, 300, 200));
    XDestroyWindow(display, owner);
    XSync(display, False);
}
