#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// What the socket thread hands to the main thread, run there in the order it was
// handed over. Work whose client still waits for its reply wakes the main thread
// at once; work already answered (or needing no answer) may wait up to `delay`
// to go with what follows, so a burst of requests costs the main thread one turn
// rather than one per request. push(), wakeIfDue() and wakeDue() belong to the
// socket thread, drain() to the main thread.
class DaemonHandOverQueue {
public:
    using Work = std::function<void()>;
    using TimePoint = std::chrono::steady_clock::time_point;
    // Makes the main thread call drain() soon; called without the lock held.
    using Wake = std::function<void()>;

    DaemonHandOverQueue(std::chrono::microseconds delay, Wake wake) : m_delay(delay), m_wake(std::move(wake)) {}

    void push(Work work, bool clientWaits, TimePoint now);
    // When the socket thread must next call wakeIfDue(); nothing while no work waits
    // for the delay.
    std::optional<TimePoint> wakeDue() const { return m_due; }
    void wakeIfDue(TimePoint now);
    // Work handed over that no drain has taken yet.
    std::size_t size() const;

    // Runs everything handed over so far.
    void drain();

private:
    void wake();

    const std::chrono::microseconds m_delay;
    const Wake m_wake;
    std::optional<TimePoint> m_due;  // socket thread only

    mutable std::mutex m_lock;
    std::vector<Work> m_work;
    bool m_wakePending = false;  // a drain is on its way
};
