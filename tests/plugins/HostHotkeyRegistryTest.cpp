/*
 * Drives HostHotkeyRegistry from registration to callback: key events pressed into a fake observer
 * come back as callback messages collected by two echo plug-ins. The observer is started and
 * stopped in queued steps, so a test calls settle() before it looks at the observer's state.
 * Callbacks arrive later still, through the event loop, and are awaited with qWaitFor. Where no
 * callback may come, the test first makes a round trip to the plug-in, so that a stray one would
 * have arrived.
 */
#include "EchoPlugin.h"
#include "foundation/ManualScheduler.h"
#include "platform/FakeKeyObserver.h"
#include "plugins/HostHotkeyRegistry.h"
#include "plugins/JSONRPCError.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The parser gives key code 40 for "k", so kK pressed with kCmdShift is the chord "cmd+shift+k".
constexpr quint16 kK = 40;
constexpr quint32 kCmdShift = GlobalKeyEvent::command | GlobalKeyEvent::shift;

class HostHotkeyRegistryTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakeKeyObserver observer;
    // Members are built from top to bottom, so the scheduler and the observer must stay above the
    // registry and the plug-ins that take them.
    HostHotkeyRegistry registry{observer};
    EchoPlugin first{scheduler};
    EchoPlugin second{scheduler};

    void SetUp() override
    {
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(second.start());
    }
    // Lets the queued observer steps run.
    static void settle() { QCoreApplication::processEvents(); }
    // Keeps the order of arrival, which lets a test check the order of callbacks as well as their
    // number. A callback without a token gives an empty string.
    static QStringList tokensOf(const QList<QJsonObject>& callbacks)
    {
        QStringList tokens;
        for (const QJsonObject& callback : callbacks)
            tokens.append(callback.value("params").toObject().value("token").toString());
        return tokens;
    }
};

}  // namespace

TEST_F(HostHotkeyRegistryTest, EachRegistrationCallsBackOncePerKeyDown)
{
    const QString a = registry.registerHotkey("cmd+shift+k", "callback/a", first.client());
    const QString b = registry.registerHotkey("cmd+shift+k", "callback/b", first.client());
    EXPECT_NE(a, b);
    settle();
    ASSERT_TRUE(observer.isRunning());

    observer.press(kK, kCmdShift | GlobalKeyEvent::option);  // one modifier too many
    observer.press(kK, kCmdShift);
    observer.press(kK, kCmdShift);  // the key repeats
    // Two presses match and each reaches both registrations, which makes 2 x 2 = 4 callbacks. The
    // press with option added would have made it 6.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.callbacks().size() == 4; }));
    EXPECT_EQ(tokensOf(first.callbacks()), QStringList({a, b, a, b}));
    EXPECT_EQ(first.callbacks()[0].value("params").toObject().keys(), QStringList({"hotkey", "token"}));
    EXPECT_TRUE(second.callbacks().isEmpty());
}

TEST_F(HostHotkeyRegistryTest, UnsupportedTextIsRefusedAndNothingIsStored)
{
    try {
        registry.registerHotkey("cmd+F1", "callback/a", first.client());
        FAIL() << "accepted";
    } catch (const JSONRPCError& error) {
        EXPECT_EQ(error, (JSONRPCError{-32602, "Unsupported global hotkey: cmd+F1", std::nullopt}));
    }
    settle();
    EXPECT_EQ(registry.count(), 0);
    EXPECT_EQ(observer.starts(), 0);
}

TEST_F(HostHotkeyRegistryTest, TheObserverRunsWhileAnyRegistrationExists)
{
    const QString a = registry.registerHotkey("k", "callback/a", first.client());
    settle();
    EXPECT_TRUE(observer.isRunning());
    registry.unregister(a);
    registry.unregister(a);  // a second removal does nothing
    settle();
    EXPECT_FALSE(observer.isRunning());

    // A registration that arrives while the stop is still queued keeps it running.
    const QString b = registry.registerHotkey("k", "callback/b", first.client());
    settle();
    registry.unregister(b);
    registry.registerHotkey("k", "callback/c", first.client());
    settle();
    EXPECT_TRUE(observer.isRunning());
    // The starts are those for a and for b. Removing b and adding c without a settle() between
    // them leaves the observer running, so c adds no start and the only stop is the one after a.
    EXPECT_EQ(observer.starts(), 2);
    EXPECT_EQ(observer.stops(), 1);
}

TEST_F(HostHotkeyRegistryTest, RemovingOnePluginsHotkeysLeavesTheOthers)
{
    registry.registerHotkey("k", "callback/first", first.client());
    registry.registerHotkey("cmd+k", "callback/first", first.client());
    registry.registerHotkey("k", "callback/second", second.client());
    // The client's address is the key for removal and for count(), so the "k" of the second
    // plug-in stays although the first had registered the same text.
    registry.unregisterAll(first.client().get());
    settle();
    EXPECT_EQ(registry.count(first.client().get()), 0);
    EXPECT_EQ(registry.count(second.client().get()), 1);
    EXPECT_TRUE(observer.isRunning());

    observer.press(kK);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.callbacks().size() == 1; }));
    // A round trip behind any callback the first plug-in could have been sent.
    EXPECT_FALSE(first.ask("host/none").isEmpty());
    EXPECT_TRUE(first.callbacks().isEmpty());
}

TEST_F(HostHotkeyRegistryTest, AnObserverThePlatformDeclinesIsTriedAgainOnTheNextRegistration)
{
    observer.setDeclines(true);
    registry.registerHotkey("k", "callback/a", first.client());
    settle();
    EXPECT_FALSE(observer.isRunning());
    observer.setDeclines(false);
    // A different key is registered here: the new attempt to start comes from the registration
    // itself, with no retry while nothing happens.
    registry.registerHotkey("j", "callback/b", first.client());
    settle();
    EXPECT_TRUE(observer.isRunning());
}
