#include "platform/SyntheticKeyLedger.h"
#include "platform/XTestPasteKeystroke.h"
#include "X11FocusedWindow.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Evdev key codes of the X server.
constexpr int kCtrlL = 37, kShiftL = 50, kV = 55;

}  // namespace

// A terminal takes Control-V for its program: it gets Control-Shift-V, every
// other window Control-V; each key is noted as this process's own.
TEST(XTestPasteKeystroke, ControlShiftVIntoATerminalControlVElsewhere)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    const struct {
        const char* wmClass;
        QList<int> presses;
    } cases[] = {{"xterm", {kCtrlL, kShiftL, kV}}, {"gnome-terminal-server", {kCtrlL, kShiftL, kV}},
                 {"editor", {kCtrlL, kV}}, {nullptr, {kCtrlL, kV}}};
    XTestPasteKeystroke keystroke;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wmClass ? c.wmClass : "no WM_CLASS");
        X11FocusedWindow window(c.wmClass);
        ASSERT_TRUE(QTest::qWaitFor([&] { return keystroke.post(); }, 20000));
        EXPECT_EQ(window.pressesUntil(kV), c.presses);
        for (const int key : c.presses) {
            EXPECT_TRUE(SyntheticKeyLedger::shared().take(quint8(key), true));
            EXPECT_TRUE(SyntheticKeyLedger::shared().take(quint8(key), false));
        }
    }
}
