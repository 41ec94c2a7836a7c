#include "foundation/ManualScheduler.h"
#include "platform/SyntheticKeyLedger.h"
#include "platform/X11InputAccess.h"
#include "platform/X11KeyEventTap.h"
#include "X11FocusedWindow.h"

#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr quint8 kXA = 38, kXF17 = 195, kXF19 = 197, kXShift = 50;
constexpr qint64 kMarker = 0x4D41524B;

TEST(SyntheticKeyLedger, TakesEachNoteOnceByKeyAndDirectionUntilItExpires)
{
    ManualScheduler scheduler;
    SyntheticKeyLedger ledger(scheduler.clock());
    ledger.note(kXF19, true);
    ledger.note(kXF19, true);
    EXPECT_FALSE(ledger.take(kXF19, false));
    EXPECT_FALSE(ledger.take(kXA, true));
    EXPECT_TRUE(ledger.take(kXF19, true));
    EXPECT_TRUE(ledger.take(kXF19, true));
    EXPECT_FALSE(ledger.take(kXF19, true));

    ledger.note(kXF19, false);
    scheduler.advance(SyntheticKeyLedger::kLifetime + std::chrono::milliseconds(1));
    EXPECT_FALSE(ledger.take(kXF19, false)) << "a note whose event went elsewhere must not mark a later press";
}

// Presses and releases keys through the test extension on a connection of its own.
void type(Display* display, std::initializer_list<quint8> keys, quint8 held = 0)
{
    if (held)
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    for (const quint8 key : keys) {
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
    }
    if (held)
        XTestFakeKeyEvent(display, held, False, CurrentTime);
    XSync(display, False);
}

}  // namespace

// F19 sent by another client reaches the focused window only when no route
// watches it or when it is noted as our own.
TEST(X11KeyEventTap, SwallowsWatchedKeysAndReplaysPassedAndMarkedOnes)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    // Held open for the whole test: a display whose last client leaves resets and
    // refuses connections for a while.
    Display* poster = nullptr;
    ASSERT_TRUE(poster = openX11TestDisplay());
    X11InputAccess access;
    EXPECT_TRUE(access.preflightListenEventAccess());
    EXPECT_TRUE(access.preflightPostEventAccess());
    EXPECT_TRUE(access.isProcessTrusted(true));

    ManualScheduler scheduler;
    SyntheticKeyLedger ledger(scheduler.clock());
    X11KeyEventTap tap(ledger, kMarker, scheduler);
    QList<TappedKeyEvent> seen;
    ASSERT_TRUE(tap.setKeys({{80, 0}}));
    ASSERT_TRUE(tap.start([&](const TappedKeyEvent& event) {
        seen.append(event);
        return event.userData == kMarker ? KeyEventTap::Verdict::pass : KeyEventTap::Verdict::swallow;
    }));
    ASSERT_TRUE(tap.isInstalled());
    X11FocusedWindow window;

    type(poster, {kXF19, kXA});
    EXPECT_EQ(window.pressesUntil(kXA), QList<int>{kXA});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            scheduler.advance(X11KeyEventTap::kReleasePoll);
            return seen.size() == 2;
        },
        10000));
    EXPECT_EQ(seen[0], (TappedKeyEvent{TappedKeyEvent::keyDown, 80, 0, false, 0}));
    EXPECT_EQ(seen[1], (TappedKeyEvent{TappedKeyEvent::keyUp, 80, 0, false, 0}));

    // Shift+F19 is another binding: not watched, so it goes through.
    type(poster, {kXF19, kXA}, kXShift);
    EXPECT_EQ(window.pressesUntil(kXA), (QList<int>{kXShift, kXF19, kXA}));

    seen.clear();
    ledger.note(kXF19, true);
    ledger.note(kXF19, false);
    type(poster, {kXF19, kXA});
    EXPECT_EQ(window.pressesUntil(kXA), (QList<int>{kXF19, kXA}));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen[0].userData, kMarker);

    // The routes move to F17: F19 is no longer held back.
    ASSERT_TRUE(tap.setKeys({{64, 0}}));
    type(poster, {kXF19, kXF17, kXA});
    EXPECT_EQ(window.pressesUntil(kXA), (QList<int>{kXF19, kXA}));

    // A key another client holds refuses the tap, which names it; once the other
    // lets go the tap takes it.
    X11KeyEventTap other(ledger, kMarker, scheduler);
    ASSERT_TRUE(other.setKeys({{64, 0}}));
    EXPECT_FALSE(other.start([](const TappedKeyEvent&) { return KeyEventTap::Verdict::pass; }));
    EXPECT_FALSE(other.isInstalled());
    EXPECT_EQ(other.heldElsewhere(), (QList<TapKey>{{64, 0}}));
    tap.stop();
    EXPECT_TRUE(other.start([](const TappedKeyEvent&) { return KeyEventTap::Verdict::pass; }));
    EXPECT_TRUE(other.heldElsewhere().isEmpty());
    other.stop();

    EXPECT_FALSE(tap.isInstalled());
    type(poster, {kXF17, kXA});
    EXPECT_EQ(window.pressesUntil(kXA), (QList<int>{kXF17, kXA}));
    XCloseDisplay(poster);
}
