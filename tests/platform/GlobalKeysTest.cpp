/*
 * Covers the global key path and the opening of URLs. The decoder is tested by feeding it X key
 * codes, with no display. The observer then runs on a real display, where a paste shortcut sent by
 * one object through the XTest extension must reach the other as a single decoded key. The last
 * test runs small programs and takes the opener's answer from how they end.
 */
#include "foundation/ManualScheduler.h"
#include "platform/X11KeyDecoder.h"
#include "platform/X11KeyObserver.h"
#include "platform/XTestPasteKeystroke.h"
#include "platform/XdgUrlOpener.h"
#include "support/X11TestDisplay.h"

#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Evdev key codes of the X server.
constexpr quint8 kA = 38, kK = 45, kV = 55, kGrave = 49, kSlash = 61, kSpace = 65, kF1 = 67, kF19 = 197, kHome = 110;
// An X key code is the kernel's evdev code plus 8: left Shift is 42 there and 50 here.
constexpr quint8 kShiftL = 50, kShiftR = 62, kCtrlL = 37, kAltL = 64, kSuperL = 133, kCapsLock = 66;

}  // namespace

TEST(X11KeyDecoder, GivesKeyDownsByPositionWithTheModifiersHeld)
{
    X11KeyDecoder decoder;
    // The key numbers follow the macOS virtual key codes, which name positions on the keyboard. A
    // is 0 there, so zero is a real key, and "no event" has to be an empty optional.
    EXPECT_EQ(decoder.press(kA), (GlobalKeyEvent{0, 0}));
    EXPECT_EQ(decoder.press(kGrave), (GlobalKeyEvent{50, 0}));
    EXPECT_EQ(decoder.press(kSlash), (GlobalKeyEvent{44, 0}));
    EXPECT_EQ(decoder.press(kSpace), (GlobalKeyEvent{49, 0}));
    EXPECT_EQ(decoder.press(kF1), (GlobalKeyEvent{122, 0}));
    EXPECT_EQ(decoder.press(kF19), (GlobalKeyEvent{80, 0}));
    EXPECT_EQ(decoder.press(kHome), std::nullopt);
    EXPECT_EQ(X11KeyDecoder::keycodeOf(80), kF19);
    EXPECT_EQ(X11KeyDecoder::keycodeOf(0), kA);
    EXPECT_EQ(X11KeyDecoder::keycodeOf(63), std::nullopt) << "X has no Fn key";

    // A modifier gives no event of its own; its press is remembered and shows in the flags of the
    // next ordinary key.
    EXPECT_EQ(decoder.press(kSuperL), std::nullopt);
    EXPECT_EQ(decoder.press(kShiftL), std::nullopt);
    EXPECT_EQ(decoder.press(kShiftR), std::nullopt);
    // Two Shift keys are down but the event has one shift flag, so the decoder must track the keys
    // apart to know when the flag ends.
    EXPECT_EQ(decoder.press(kK), (GlobalKeyEvent{40, GlobalKeyEvent::command | GlobalKeyEvent::shift}));
    decoder.release(kShiftL);  // the right one is still down
    EXPECT_EQ(decoder.press(kK), (GlobalKeyEvent{40, GlobalKeyEvent::command | GlobalKeyEvent::shift}));
    decoder.release(kShiftR);
    decoder.release(kSuperL);
    decoder.press(kCtrlL);
    decoder.press(kAltL);
    decoder.press(kCapsLock);
    EXPECT_EQ(decoder.press(kV),
              (GlobalKeyEvent{9, GlobalKeyEvent::control | GlobalKeyEvent::option | GlobalKeyEvent::capsLock}));
    decoder.release(kCtrlL);
    decoder.release(kAltL);
    // Caps Lock is a toggle: the press above turned it on and this second one turns it off, with
    // no release in between. Control and Alt end with their release.
    decoder.press(kCapsLock);
    EXPECT_EQ(decoder.press(kV), (GlobalKeyEvent{9, 0}));
}

// On the X display the suite runs with: the paste shortcut sent through the
// test extension is what the observer sees.
TEST(X11KeyObserver, SeesThePasteShortcutSentToTheDisplay)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    X11KeyObserver observer;
    QList<GlobalKeyEvent> seen;
    // The suite's display may still be starting, or refuse a connection now and then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return observer.start([&](const GlobalKeyEvent& event) { seen.append(event); }); }, 20000));
    EXPECT_TRUE(observer.isRunning());
    XTestPasteKeystroke keystroke;
    ASSERT_TRUE(QTest::qWaitFor([&] { return keystroke.post(PasteKeystroke::Shortcut::clipboardPaste); }, 20000));
    // Running events while waiting lets the observer's report reach the callback, which fills the
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 10000));
    // The paste shortcut is Control with V, position 9. Control's own press is not reported, so V
    // is the first entry.
    EXPECT_EQ(seen.first(), (GlobalKeyEvent{9, GlobalKeyEvent::control}));

    // A modifier still held does not change the shortcut.
    seen.clear();
    // A connection of the test's own plays a user who holds Shift while the shortcut is posted
    // from elsewhere.
    Display* display = openX11TestDisplay();
    ASSERT_TRUE(display);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), True, CurrentTime);
    // Waits until the server has handled the key press. Requests on different connections have no
    // fixed order, so without this the shortcut could arrive before Shift is down.
    XSync(display, False);
    ASSERT_TRUE(keystroke.post(PasteKeystroke::Shortcut::clipboardPaste));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 10000));
    EXPECT_EQ(seen.first(), (GlobalKeyEvent{9, GlobalKeyEvent::control}));
    XCloseDisplay(display);
    observer.stop();
    EXPECT_FALSE(observer.isRunning());

    // It starts again after a stop, and a stop at once after a start ends it.
    for (int i = 0; i < 3; ++i) {
        // No events are run between start and stop, so stop has to cope with an observer that has
        // hardly begun, three times in a row.
        ASSERT_TRUE(observer.start([&](const GlobalKeyEvent& event) { seen.append(event); }));
        observer.stop();
    }
}

TEST(XdgUrlOpener, AnswersWithTheOpenersExitAndPassesTheUrlAsOneArgument)
{
    // The URL begins with its scheme, so a file named "-x" cannot be read as an option, and the
    // space is encoded, which keeps it one argument.
    EXPECT_EQ(XdgUrlOpener::arguments(QUrl::fromLocalFile("/tmp/a b/-x")), QStringList({"file:///tmp/a%20b/-x"}));
    EXPECT_EQ(XdgUrlOpener::arguments(QUrl("https://example.com/?q=a b")), QStringList({"https://example.com/?q=a%20b"}));

    ManualScheduler scheduler;
    // The standard programs true and false exit with 0 and 1. The third cannot be started at all
    // and must still answer, with false, instead of leaving the caller waiting.
    const std::pair<const char*, bool> programs[] = {{"true", true}, {"false", false}, {"/nonexistent/opener", false}};
    for (const auto& [program, expected] : programs) {
        XdgUrlOpener opener(program, scheduler);
        std::optional<bool> opened;
        opener.open(QUrl("https://example.com"), [&](bool answer) { opened = answer; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000)) << program;
        EXPECT_EQ(*opened, expected) << program;
    }

}
