// The hand-over from the socket thread to the main thread: order, and when the
// main thread is woken.
#include "agent/DaemonHandOverQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using TimePoint = DaemonHandOverQueue::TimePoint;

TEST(DaemonHandOverQueueTest, AnsweredWorkWaitsForTheDelayWorkWithAWaitingClientWakesAtOnce)
{
    int wakes = 0;
    DaemonHandOverQueue queue(2ms, [&] { ++wakes; });
    std::vector<int> ran;
    const TimePoint t0{};

    queue.push([&] { ran.push_back(1); }, false, t0);
    queue.push([&] { ran.push_back(2); }, false, t0 + 1ms);
    EXPECT_EQ(wakes, 0);
    EXPECT_EQ(queue.wakeDue(), t0 + 2ms) << "counted from the first that waits";
    queue.wakeIfDue(t0 + 1500us);
    EXPECT_EQ(wakes, 0);
    queue.wakeIfDue(t0 + 2ms);
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(queue.wakeDue());

    // Until the main thread drains, more work goes with the wake already asked for.
    queue.push([&] { ran.push_back(3); }, true, t0 + 3ms);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue.size(), 3u);
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.size(), 0u);

    // A client that waits for its reply takes the answered ones before it along.
    queue.push([&] { ran.push_back(4); }, false, t0 + 10ms);
    queue.push([&] { ran.push_back(5); }, true, t0 + 10ms);
    EXPECT_EQ(wakes, 2);
    queue.wakeIfDue(t0 + 20ms);
    EXPECT_EQ(wakes, 2) << "nothing left waiting for the delay";
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(DaemonHandOverQueueTest, WithoutADelayEveryBatchWakesAtOnce)
{
    int wakes = 0;
    DaemonHandOverQueue queue(0us, [&] { ++wakes; });
    int ran = 0;
    queue.push([&] { ++ran; }, false, {});
    queue.push([&] { ++ran; }, false, {});
    EXPECT_EQ(wakes, 1);
    queue.drain();
    queue.push([&] { ++ran; }, false, {});
    EXPECT_EQ(wakes, 2);
    queue.drain();
    EXPECT_EQ(ran, 3);
}

}  // namespace
