// The key field in a window of the X display: a click and keys sent through the
// test extension reach the field as the X server delivers them.

#include "app/studio/KeyCaptureItem.h"
#include "app/studio/ShortcutBindingEditorModel.h"
#include "foundation/ManualScheduler.h"
#include "support/QuickScene.h"
#include "support/X11TestDisplay.h"

#include <QGuiApplication>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The window goes to the X display when there is one (before the application exists);
// without one the test is skipped on the offscreen platform.
const bool g_platform = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

}  // namespace

Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)

TEST(KeyCaptureX11, ShiftAndATypedIntoTheFieldRecordShiftA)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    Display* display = openX11TestDisplay();
    ASSERT_TRUE(display);

    ManualScheduler clock;
    ShortcutBindingEditorModel editor(nullptr, &clock);
    QuickScene scene;
    QString error;
    QQuickItem* root = scene.load("import QtQuick\nimport QivletConfig\nShortcutBindingEditor { width: 320 }\n",
                                  QSize(340, 240), &error);
    ASSERT_TRUE(root) << qPrintable(error);
    root->setProperty("model", QVariant::fromValue(&editor));
    scene.window().setPosition(40, 40);
    scene.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.window(), 20000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window(), 20000));

    // A click on the field through the server takes the keyboard and starts recording.
    auto* capture = scene.find<KeyCaptureItem>(QStringLiteral("keyCapture"));
    ASSERT_TRUE(capture);
    const QPoint at = scene.window().mapToGlobal(
        capture->mapToScene(QPointF(capture->width() / 2, capture->height() / 2)).toPoint());
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isRecording() && capture->hasActiveFocus(); }, 20000));

    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode a = XKeysymToKeycode(display, XK_a);
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, a, True, CurrentTime);
    XTestFakeKeyEvent(display, a, False, CurrentTime);
    XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
    // The release of Shift turns recording on again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.keyCode() == 0x04 && editor.isRecording(); }, 20000));
    EXPECT_EQ(editor.shortcut(), ShortcutBinding({ShortcutModifier::shift}, 0x04));
    XCloseDisplay(display);
}
