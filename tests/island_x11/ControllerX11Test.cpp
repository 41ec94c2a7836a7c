// The island controller on the X display with the pointer the server reports: the
// test extension moves the pointer into the hot zone at the top centre of the screen
// and away again; the controller's steps run on a manual clock.

#include "foundation/ManualScheduler.h"
#include "island/NimboBarController.h"
#include "island/NimboBarCursorPointerSource.h"
#include "island/NimboBarState.h"
#include "notch/Corvane.h"
#include "notch/CorvanePanel.h"
#include "notch/CorvaneWindowHost.h"
#include "platform/ScreenLayout.h"
#include "support/TempHome.h"
#include "support/SoftwareX11Windows.h"
#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// After Qt: X11 defines names Qt uses.
#include "support/X11TestDisplay.h"

#include <X11/extensions/XTest.h>

Q_IMPORT_QML_PLUGIN(NimboBarPlugin)
Q_IMPORT_QML_PLUGIN(CorvaneKitPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)

using namespace std::chrono_literals;

namespace {

const bool g_platform = useSoftwareX11Windows();

void movePointer(Display* display, QPoint to)
{
    XTestFakeMotionEvent(display, -1, to.x(), to.y(), CurrentTime);
    XSync(display, False);
}

CorvanePanel* shownPanel()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* panel = qobject_cast<CorvanePanel*>(window); panel && panel->isVisible())
            return panel;
    return nullptr;
}

}  // namespace

TEST(IslandControllerX11, ThePointerInTheHotZoneExpandsTheIslandAfterTheDelayAndAwayCompactsIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    Display* display = openX11TestDisplay();
    ASSERT_TRUE(display);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint away(screen.left() + 20, screen.bottom() - 20);
    movePointer(display, away);

    TempHome home;
    ManualScheduler scheduler;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    NimboBarState state;
    NimboBarCursorPointerSource pointer(ScreenLayout::standard(), false);
    NimboBarController controller({scheduler, ScreenLayout::standard(), pointer,
                                   [](QQmlEngine& e) { return std::make_unique<CorvaneWindowHost>(e); }});
    controller.start(state, engine);
    scheduler.runDue();
    Corvane& notch = *controller.notch();
    EXPECT_EQ(notch.state(), CorvaneState::Compact);
    CorvanePanel* panel = shownPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(waitForEvents([&] { return panel->isExposed(); }));
    EXPECT_EQ(notch.compactLeadingContent()->window(), panel) << "the capsule in the notch";

    // Into the top row's hot zone: the next sample arms, 100 ms later it expands.
    movePointer(display, QPoint(screen.center().x(), screen.top() + 4));
    scheduler.advance(NimboBarController::kSamplePeriod);
    EXPECT_TRUE(controller.isExpandHoverActive());
    scheduler.advance(99ms);
    EXPECT_FALSE(controller.isExpanded());
    scheduler.advance(1ms);
    EXPECT_TRUE(controller.isExpanded());
    scheduler.runDue();
    EXPECT_EQ(notch.state(), CorvaneState::Expanded);
    EXPECT_TRUE(waitForEvents([&] { return notch.expandedContent()->isVisible(); })) << "the panel shows it";

    // Away: the next sample sees it, 0.4 s later the island compacts.
    movePointer(display, away);
    scheduler.advance(NimboBarController::kSamplePeriod);
    EXPECT_FALSE(controller.isHoveringExpanded());
    scheduler.advance(399ms);
    EXPECT_TRUE(controller.isExpanded());
    scheduler.advance(1ms);
    EXPECT_FALSE(controller.isExpanded());
    scheduler.runDue();
    EXPECT_EQ(notch.state(), CorvaneState::Compact);

    controller.stop();
    EXPECT_EQ(shownPanel(), nullptr) << "a stop closes the panel";
    XCloseDisplay(display);
}
