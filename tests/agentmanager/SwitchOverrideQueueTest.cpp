#include "agentmanager/SwitchOverrideQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// An exchange that records each value and holds the first one until released.
struct HeldExchange {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<quint8>> sent;
    bool released = false;
    bool firstArrived = false;

    void operator()(std::optional<quint8> value)
    {
        std::unique_lock lock(mutex);
        sent.push_back(value);
        firstArrived = true;
        changed.notify_all();
        // Waiting gives up the mutex, so waitForFirst() and release() can take it meanwhile. The
        // flag is not reset, so after release() later exchanges pass straight through.
        changed.wait(lock, [this] { return released; });
    }
    void waitForFirst()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return firstArrived; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

}  // namespace

TEST(SwitchOverrideQueue, OneExchangeAtATimeAndTheNewestWaitingValueWins)
{
    HeldExchange exchange;
    // Declared after the exchange, so it is destroyed first, while the object its callback refers
    // to still exists.
    SwitchOverrideQueue queue([&exchange](std::optional<quint8> v) { exchange(v); });

    QFuture<void> first = queue.send(1);
    // Makes sure 1 is already inside the exchange; otherwise the next send could meet it still
    // waiting.
    exchange.waitForFirst();
    // Sent while the first exchange runs: 0 waits, then null takes its place, then 0 again.
    QFuture<void> replaced = queue.send(0);
    QFuture<void> replacedToo = queue.send(std::nullopt);
    QFuture<void> last = queue.send(0);
    // A replaced value's future finishes although its value is not sent and the first exchange is
    // still held.
    replaced.waitForFinished();
    replacedToo.waitForFinished();
    EXPECT_FALSE(first.isFinished());

    exchange.release();
    last.waitForFinished();
    EXPECT_TRUE(first.isFinished());
    std::lock_guard lock(exchange.mutex);
    EXPECT_EQ(exchange.sent, (std::vector<std::optional<quint8>>{1, 0}));
}

TEST(SwitchOverrideQueue, AnIdleQueueSendsAtOnceAgain)
{
    HeldExchange exchange;
    exchange.release();
    SwitchOverrideQueue queue([&exchange](std::optional<quint8> v) { exchange(v); });
    queue.send(1).waitForFinished();
    queue.send(std::nullopt).waitForFinished();
    queue.send(0).waitForFinished();
    std::lock_guard lock(exchange.mutex);
    EXPECT_EQ(exchange.sent, (std::vector<std::optional<quint8>>{1, std::nullopt, 0}));
}
