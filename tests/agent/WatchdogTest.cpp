// The light-state watchdog inside the daemon, on the manual clock.
#include "DaemonTestAgent.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

// Drives the agent's watchdog by hand: requests go in through send(), the manual clock is
// advanced, and the states written to the fake link show when the watchdog ended the work with
// state 5. SetUp connects the link and starts the watchdog; a test that calls restart() does both
// again. stopAt steps the clock and reports the first new stop as a monotonic time, so expected
// values are seconds on that clock unless a test subtracts its own start.
class WatchdogTest : public ::testing::Test, protected DaemonTestAgent {
protected:
    void SetUp() override
    {
        link->setConnected(true);
        agent->watchdog().start();
    }
    // Time of the watchdog's stop, in seconds since the start, within `horizon`.
    std::optional<qint64> stopAt(std::chrono::seconds horizon)
    {
        // States written before the call are left out. The case that sends state 5 itself would
        // otherwise look like a watchdog stop after one second.
        const std::size_t before = link->writtenStates().size();
        const auto end = scheduler.monotonic() + horizon;
        while (scheduler.monotonic() < end) {
            // One-second steps give the stop's time to the second; a single jump over the horizon
            // would show only that it happened.
            scheduler.advance(1s);
            const auto& states = link->writtenStates();
            if (states.size() > before && states.back() == 5)
                return std::chrono::duration_cast<std::chrono::seconds>(scheduler.monotonic()).count();
        }
        return std::nullopt;
    }
};

TEST_F(WatchdogTest, EndsAWatchedStateWithinItsLimitPlusOnePeriod)
{
    // The delay of 600000 ms is 600 s, well past the 200 s horizon, so the reset's own return
    // cannot be mistaken for the watchdog's.
    const struct {
        const char* request;
        std::optional<qint64> stop;  // seconds after the start
    } cases[] = {
        {R"({"cmd":"permission"})", 30},            // first check at 30 s
        {R"({"cmd":"state","value":7})", 30},
        {R"({"cmd":"state","value":3})", 60},
        {R"({"cmd":"state","value":6})", 60},
        {R"({"cmd":"state","value":5})", std::nullopt},
        {R"({"cmd":"state","value":8})", std::nullopt},
        {R"({"cmd":"state","value":0})", std::nullopt},
        {R"({"cmd":"state","value":9})", std::nullopt},
        {R"({"cmd":"state_with_reset","value":3,"delayMs":600000})", std::nullopt},  // does not arm
    };
    for (const auto& c : cases) {
        restart();
        link->setConnected(true);
        agent->watchdog().start();
        const auto start = scheduler.monotonic();
        send(c.request);
        const auto at = stopAt(200s);
        EXPECT_EQ(at ? std::optional<qint64>(*at - std::chrono::duration_cast<std::chrono::seconds>(start).count()) : at, c.stop)
            << c.request;
        if (at) {
            EXPECT_FALSE(agent->watchdog().isArmed());
            EXPECT_FALSE(agent->isToolWorking()) << "the return to stop ends the work: " << c.request;
            EXPECT_EQ(stopAt(200s), std::nullopt) << "quiet once it has stopped";
        }
    }
}

TEST_F(WatchdogTest, HookActivityMovesTheDeadlineAndTheLogNamesTheIdleTime)
{
    scheduler.advance(7s);
    send(R"({"cmd":"state","value":3})");
    scheduler.advance(43s);  // t = 50
    send(R"({"cmd":"state","value":3})");
    EXPECT_EQ(stopAt(200s), 110);
    EXPECT_TRUE(log.contains(QStringLiteral("⏰ 看门狗：60s 无 hook 活动（上次 LED=3，阈值 60s），自动发 Stop(5)")));

    scheduler.advance(3s);
    send(R"({"cmd":"state","value":3})");  // t = 113
    // Idle time must come from the monotonic clock. The deadline is 113 + 60 = 173, the next
    // ten-second check falls at 180, and the log therefore says 67s despite the hour taken off the
    // wall clock.
    scheduler.setWallClock(scheduler.now().addSecs(-3600));  // the user sets the clock back
    EXPECT_EQ(stopAt(200s), 180);
    EXPECT_TRUE(log.contains(QStringLiteral("⏰ 看门狗：67s 无 hook 活动（上次 LED=3，阈值 60s），自动发 Stop(5)")));
}

TEST_F(WatchdogTest, JudgesTheLastStateReallyWrittenFromTheOldArming)
{
    // A watched state written without arming is ended once the old arming is past the limit.
    send(R"({"cmd":"state","value":0})");
    scheduler.advance(100s);
    // The bare number is written but leaves the arming at t = 0. The check at 110 finds that
    // arming 110 s old; a new arming at 100 would be only 10 s old.
    send("2");
    EXPECT_EQ(stopAt(30s), 110);

    // A state the keyboard never got does not count.
    restart();
    link->setConnected(true);
    agent->watchdog().start();
    send(R"({"cmd":"state","value":5})");
    link->setConnected(false);
    send(R"({"cmd":"state","value":3})");
    link->setConnected(true);
    EXPECT_EQ(agent->lastSentState(), 5);
    EXPECT_EQ(stopAt(200s), std::nullopt);
}

TEST_F(WatchdogTest, DisarmsEvenWithoutKeyboard)
{
    send(R"({"cmd":"state","value":3})");
    // The watched state was written while connected, so the stop falls due at 60 s and fails to go
    // out. The failed write must still end the watch.
    link->setConnected(false);
    scheduler.advance(60s);
    EXPECT_TRUE(log.contains(QStringLiteral("LED 状态 5: 未连接")));
    EXPECT_FALSE(agent->watchdog().isArmed());
}

}  // namespace
