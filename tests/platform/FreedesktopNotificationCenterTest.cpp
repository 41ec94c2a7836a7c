/*
 * Checks the notification client against a fake server in the same process: permission, the fields
 * of a notice, an absent server, a silent one and a bus that is not connected. Requests return at
 * once and answer through callbacks, so the tests run the event loop for real D-Bus round trips.
 * Time-outs run on the manual scheduler instead, so they strike when a test advances it and not
 * because the bus is slow.
 */
#include "FakeNotificationServer.h"

#include "foundation/ManualScheduler.h"
#include "platform/FreedesktopNotificationCenter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Runs the event loop until `done` holds; D-Bus answers need real round trips.
bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10s);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more after the loop, so that an answer arriving in the last round before the
    // deadline still counts.
    return done();
}

QString uniqueService(const char* tag)
{
    return QStringLiteral("lab.morvu.qivlettest.%1.p%2").arg(QLatin1String(tag)).arg(QCoreApplication::applicationPid());
}

class FreedesktopNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (scripts/test provides a private one)";
    }

    // Shared by the test and the center it builds. Waiting for the bus does not move this clock,
    // so a slow machine cannot cause a time-out.
    ManualScheduler scheduler;
};

TEST_F(FreedesktopNotifications, AServerThatAnswersGrantsAndShowsNoticesWithTheirUrgencyAndSound)
{
    const QString service = uniqueService("ok");
    // The capabilities steer what the client sends: a server with body-markup gets an escaped
    // body, and one with sound gets a sound name.
    FakeNotificationServer server(service, {"body", "body-markup", "sound"});
    ASSERT_TRUE(server.registered);
    FreedesktopNotificationCenter center(scheduler, QDBusConnection::sessionBus(), {service, "QivletConfig"});

    std::optional<bool> granted;
    center.requestAuthorization([&](bool g) { granted = g; });
    ASSERT_TRUE(waitFor([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    EXPECT_TRUE(center.capabilities().contains("sound"));

    // An empty entry is a success and a text is the error, so the size of the list tells how many
    // requests have been answered.
    std::vector<std::optional<QString>> results;
    center.add({"a.1", "拨杆 → 自动批准", "Claude/Cursor <ok> & more", UserNotificationRequest::Sound::defaultCritical},
               [&](const std::optional<QString>& error) { results.push_back(error); });
    center.add({"a.2", "拨杆 → 手动批准", "plain", UserNotificationRequest::Sound::defaultSound},
               [&](const std::optional<QString>& error) { results.push_back(error); });
    // Both requests are sent before events are run, so the wait is for two answers. The server's
    // list may be read after that, since it records a notice before it answers.
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }));
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_EQ(results[1], std::nullopt);

    // Has to stop the test when it fails, because the lines below index into the list.
    ASSERT_EQ(server.notices.size(), 2);
    const auto& critical = server.notices[0];
    EXPECT_EQ(critical.appName, "QivletConfig");
    EXPECT_EQ(critical.replacesId, 0u);  // never replaces an earlier one
    EXPECT_EQ(critical.summary, "拨杆 → 自动批准");
    EXPECT_EQ(critical.body, "Claude/Cursor &lt;ok&gt; &amp; more");  // the server reads markup
    // In the notification specification urgency 2 is critical and 1 is normal, so the critical
    // sound also raises the urgency.
    EXPECT_EQ(critical.hints.value("urgency").toInt(), 2);
    EXPECT_EQ(critical.hints.value("sound-name").toString(), "dialog-warning");
    const auto& normal = server.notices[1];
    EXPECT_EQ(normal.hints.value("urgency").toInt(), 1);
    EXPECT_EQ(normal.hints.value("sound-name").toString(), "message-new-instant");
    EXPECT_EQ(scheduler.pendingCount(), 0u);  // answered calls leave no time-out behind
}

TEST_F(FreedesktopNotifications, NoServerRefusesAndFailsToAdd)
{
    FreedesktopNotificationCenter center(scheduler, QDBusConnection::sessionBus(),
                                         {uniqueService("absent"), "QivletConfig"});
    std::optional<bool> granted;
    // The outer optional tells whether the callback has run, the inner one holds its error. A
    // single optional could not tell a success from no answer yet.
    std::optional<std::optional<QString>> added;
    center.requestAuthorization([&](bool g) { granted = g; });
    center.add({"b.1", "t", "b", UserNotificationRequest::Sound::defaultSound},
               [&](const std::optional<QString>& error) { added = error; });
    ASSERT_TRUE(waitFor([&] { return granted.has_value() && added.has_value(); }));
    EXPECT_FALSE(*granted);
    ASSERT_TRUE(added->has_value());
    EXPECT_FALSE(added->value().isEmpty());
}

TEST_F(FreedesktopNotifications, AServerThatNeverAnswersTimesOutOnTheScheduler)
{
    const QString service = uniqueService("mute");
    FakeNotificationServer server(service, {"body"});
    ASSERT_TRUE(server.registered);
    server.silent = true;
    FreedesktopNotificationCenter center(scheduler, QDBusConnection::sessionBus(), {service, "QivletConfig"});

    std::optional<bool> granted;
    center.requestAuthorization([&](bool g) { granted = g; });
    // Give the call time to reach the server; it holds its answer back.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(granted.has_value());
    // Moves the clock by exactly the time-out, which must be enough for the refusal without a real
    // wait.
    scheduler.advance(FreedesktopNotificationCenter::answerTimeout);
    ASSERT_TRUE(granted.has_value());
    EXPECT_FALSE(*granted);
}

// Does not use the fixture, whose SetUp would skip the test where there is no session bus; none is
// needed here.
TEST(FreedesktopNotificationsWithoutBus, ADisconnectedBusRefusesFromTheRunLoop)
{
    ManualScheduler scheduler;
    FreedesktopNotificationCenter center(scheduler, QDBusConnection(QStringLiteral("qivlet-no-such-connection")),
                                         {"org.freedesktop.Notifications", "QivletConfig"});
    std::optional<bool> granted;
    center.requestAuthorization([&](bool g) { granted = g; });
    // The refusal must not come from inside the request itself, so that a caller sees the same
    // order as with a real answer. It waits on the scheduler as work already due, and runDue
    // delivers it without moving time.
    EXPECT_FALSE(granted.has_value());
    scheduler.runDue();
    ASSERT_TRUE(granted.has_value());
    EXPECT_FALSE(*granted);
}

}  // namespace
