#include "platform/SyntheticKeyLedger.h"
#include "platform/XTestPasteKeystroke.h"
#include "X11FocusedWindow.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Evdev key codes of the X server.
constexpr int kCtrlL = 37, kShiftL = 50, kV = 55, kInsert = 118;

}  // namespace

// The clipboard's paste: a terminal takes Control-V for its program, so it gets
// Control-Shift-V, every other window Control-V; each key is noted as this
// process's own. The shortcuts named are sent as they are, wherever the focus is.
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return keystroke.post(PasteKeystroke::Shortcut::clipboardPaste); }, 20000));
        EXPECT_EQ(window.pressesUntil(kV), c.presses);
        for (const int key : c.presses) {
            EXPECT_TRUE(SyntheticKeyLedger::shared().take(quint8(key), true));
            EXPECT_TRUE(SyntheticKeyLedger::shared().take(quint8(key), false));
        }
    }
    X11FocusedWindow terminal("xterm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keystroke.post(PasteKeystroke::Shortcut::shiftInsert); }, 20000));
    EXPECT_EQ(terminal.pressesUntil(kInsert), (QList<int>{kShiftL, kInsert}));
    ASSERT_TRUE(keystroke.post(PasteKeystroke::Shortcut::controlV));
    EXPECT_EQ(terminal.pressesUntil(kV), (QList<int>{kCtrlL, kV}));
    for (const int key : {kShiftL, kInsert, kCtrlL, kV}) {
        SyntheticKeyLedger::shared().take(quint8(key), true);
        SyntheticKeyLedger::shared().take(quint8(key), false);
    }
}
