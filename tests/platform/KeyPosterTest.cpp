#include "foundation/ManualScheduler.h"
#include "platform/SyntheticKeyLedger.h"
#include "platform/X11KeyEventTap.h"
#include "platform/XTestKeyPoster.h"
#include "X11FocusedWindow.h"

#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The keysyms a key code carries on a fresh connection.
QList<KeySym> keysymsOf(int keycode)
{
    Display* display = openX11TestDisplay();
    if (!display)
        return {};
    int perCode = 0;
    KeySym* keysyms = XGetKeyboardMapping(display, KeyCode(keycode), 1, &perCode);
    QList<KeySym> found;
    for (int level = 0; keysyms && level < perCode; ++level)
        if (keysyms[level] != NoSymbol)
            found.append(keysyms[level]);
    if (keysyms)
        XFree(keysyms);
    XCloseDisplay(display);
    return found;
}

}  // namespace

// Keysyms that no key of the layout carries reach the focused window as
// themselves, and their spare codes are free again once mapped back.
TEST(XTestKeyPoster, PostsKeysymsOnSpareCodesAndMapsThemBack)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    Display* keeper = nullptr;
    ASSERT_TRUE(keeper = openX11TestDisplay());
    ManualScheduler scheduler;
    SyntheticKeyLedger ledger(scheduler.clock());
    XTestKeyPoster poster(scheduler, ledger);
    const int spare = poster.spareCodeCount();
    ASSERT_GE(spare, 2) << "the display needs key codes without keysyms";
    X11FocusedWindow window;

    using Key = X11FocusedWindow::Key;
    const auto releasedAll = [](int count) {
        return [count](const QList<Key>& keys) {
            return std::count_if(keys.begin(), keys.end(), [](const Key& key) { return !key.press; }) >= count;
        };
    };

    // The Fn relay's hold: F20 down, then up in a later post.
    ASSERT_TRUE(poster.post({XK_F20, true}));
    scheduler.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(poster.spareCodeCount(), spare - 1) << "a held key keeps its code";
    ASSERT_TRUE(poster.post({XK_F20, false}));
    const auto turn = [&] { scheduler.runDue(); };
    QList<Key> keys = window.keysUntil(releasedAll(1), turn);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_TRUE(keys[0].press);
    EXPECT_EQ(keys[0].keysym, KeySym(XK_F20));
    EXPECT_EQ(keys[1].keycode, keys[0].keycode);
    EXPECT_TRUE(ledger.take(quint8(keys[0].keycode), true)) << "each stroke is noted as our own";
    EXPECT_TRUE(ledger.take(quint8(keys[0].keycode), false));
    const int f20Code = keys[0].keycode;
    EXPECT_TRUE(keysymsOf(f20Code).contains(KeySym(XK_F20)));

    scheduler.advance(XTestKeyPoster::kMapBackDelay);
    EXPECT_TRUE(keysymsOf(f20Code).isEmpty());
    EXPECT_EQ(poster.spareCodeCount(), spare);

    // A burst: a code of its own per keysym, the repeated one on the same code.
    ASSERT_TRUE(poster.post({{XK_F21, true}, {XK_F21, false}, {XK_F22, true}, {XK_F22, false}, {XK_F21, true},
                             {XK_F21, false}}));
    keys = window.keysUntil(releasedAll(3), turn);
    ASSERT_EQ(keys.size(), 6);
    EXPECT_EQ(keys[0].keysym, KeySym(XK_F21));
    EXPECT_EQ(keys[2].keysym, KeySym(XK_F22));
    EXPECT_EQ(keys[4].keysym, KeySym(XK_F21));
    EXPECT_NE(keys[0].keycode, keys[2].keycode);
    EXPECT_EQ(keys[0].keycode, keys[4].keycode);
    scheduler.advance(std::chrono::milliseconds(99));
    EXPECT_EQ(poster.spareCodeCount(), spare - 2);
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(poster.spareCodeCount(), spare);

    // More keysyms than spare codes: nothing is posted.
    QList<KeyStroke> tooMany;
    for (int index = 0; index <= spare; ++index)
        tooMany.append({quint32(0x1000100 + index), true});
    EXPECT_FALSE(poster.post(tooMany));
    EXPECT_EQ(poster.spareCodeCount(), spare);

    // A key still held when the poster goes (the application quits) is let go:
    // the server would keep it down.
    {
        XTestKeyPoster leaving(scheduler, ledger);
        ASSERT_TRUE(leaving.post({XK_F20, true}));
        scheduler.runDue();
    }
    keys = window.keysUntil(releasedAll(1), turn);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys[1].press);
    EXPECT_TRUE(keysymsOf(keys[1].keycode).isEmpty());
    XCloseDisplay(keeper);
}

// What the voice relay does: a swallowed press of a watched key holds F20 until
// its release. The window in front sees F20 go down and up, and never F19.
TEST(XTestKeyPoster, AKeyPostedWhileAWatchedKeyIsHeldReachesTheWindow)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    Display* poster = nullptr;
    ASSERT_TRUE(poster = openX11TestDisplay());
    ManualScheduler scheduler;
    SyntheticKeyLedger ledger(scheduler.clock());
    XTestKeyPoster keys(scheduler, ledger);
    X11KeyEventTap tap(ledger, 1, scheduler);
    ASSERT_TRUE(tap.setKeys({{80, 0}}));
    ASSERT_TRUE(tap.start([&](const TappedKeyEvent& event) {
        if (event.userData || event.keyCode != 80 || event.autorepeat)
            return KeyEventTap::Verdict::pass;
        keys.post({XK_F20, event.type == TappedKeyEvent::keyDown});
        return KeyEventTap::Verdict::swallow;
    }));
    X11FocusedWindow window;

    constexpr KeyCode kXF19 = 197;
    const auto turn = [&] { scheduler.advance(XTestKeyPoster::kMapBackDelay / 10); };
    using Key = X11FocusedWindow::Key;
    const auto f20 = [](bool press) {
        return [press](const QList<Key>& keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [press](const Key& key) { return key.press == press && key.keysym == XK_F20; });
        };
    };
    XTestFakeKeyEvent(poster, kXF19, True, CurrentTime);
    XSync(poster, False);
    QList<Key> seen = window.keysUntil(f20(true), turn);
    XTestFakeKeyEvent(poster, kXF19, False, CurrentTime);
    XSync(poster, False);
    seen += window.keysUntil(f20(false), turn);
    QList<std::pair<bool, KeySym>> order;
    for (const Key& key : seen)
        if (key.keysym == XK_F20 || key.press)
            order.append({key.press, key.keysym});
    EXPECT_EQ(order, (QList<std::pair<bool, KeySym>>{{true, XK_F20}, {false, XK_F20}}));
    tap.stop();
    XCloseDisplay(poster);
}
