/*
 * Runs timers on a clock that moves only through advance(), so order and due times can be compared
 * exactly and no test waits in real time.
 */
#include "foundation/ManualScheduler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

TEST(ManualScheduler, FiresDueTimersInOrderWithTheClockAtEachDueTime)
{
    ManualScheduler s;
    std::vector<std::pair<std::string, long long>> fired;
    // The name is captured by copy because it is a parameter of record and is gone by the time the
    // timer fires.
    auto record = [&](std::string name) { return [&, name] { fired.emplace_back(name, s.clock().monotonic().count()); }; };

    s.singleShot(300ms, record("c"));
    s.singleShot(100ms, record("a"));
    s.singleShot(100ms, record("b"));  // same due time: creation order
    const auto tick = s.repeating(150ms, record("r"));
    const auto cancelled = s.singleShot(50ms, record("never"));
    s.cancel(cancelled);

    s.advance(320ms);
    // The repeating timer is due at 150 and 300, its next turn at 450 lying past the 320 advanced
    // to. At 300 the single shot created before it goes first.
    const std::vector<std::pair<std::string, long long>> expected{{"a", 100}, {"b", 100}, {"r", 150}, {"c", 300}, {"r", 300}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(s.clock().monotonic(), 320ms);
    EXPECT_TRUE(s.isActive(tick));
    s.cancel(tick);
    EXPECT_EQ(s.pendingCount(), 0u);
}

TEST(ManualScheduler, CallbacksMayScheduleAndCancel)
{
    ManualScheduler s;
    std::vector<int> fired;
    Scheduler::TimerId repeatingId = 0;
    repeatingId = s.repeating(10ms, [&] {
        fired.push_back(1);
        if (fired.size() == 4)  // the zero-delay entry and three ticks
            s.cancel(repeatingId);
    });
    // The inner shot is added at 5 ms and fires within the same advance, ahead of the first tick
    // at 10. The ticks at 10, 20 and 30 then bring the list to four entries, and the last one
    // cancels its own timer.
    s.singleShot(5ms, [&] { s.singleShot(0ms, [&] { fired.push_back(0); }); });
    s.advance(100ms);
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(s.now(), QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).addMSecs(100));
}
