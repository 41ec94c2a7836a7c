#pragma once

#include "foundation/Scheduler.h"

#include <map>
#include <optional>
#include <utility>

// A clock and scheduler that only move when told to. advance() fires every timer
// that falls due, in order of due time (then of creation), with the clock set to
// each timer's due time while it runs.
class ManualScheduler final : public Scheduler, private Clock {
public:
    explicit ManualScheduler(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));

    TimerId singleShot(std::chrono::milliseconds delay, Callback callback, Precision precision = Precision::Coarse) override;
    TimerId repeating(std::chrono::milliseconds period, Callback callback, Precision precision = Precision::Coarse) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;
    const Clock& clock() const override { return *this; }

    void advance(std::chrono::milliseconds by);
    void advanceTo(std::chrono::milliseconds monotonicTime);
    // Fires due timers without moving the clock (work scheduled with a zero delay).
    void runDue() { advance(std::chrono::milliseconds(0)); }
    // Moves the wall clock only, as a user changing the system time would.
    void setWallClock(const QDateTime& now);

    std::size_t pendingCount() const { return m_timers.size(); }
    // Due time of the next timer, if any.
    std::optional<std::chrono::milliseconds> nextDue() const;

    QDateTime now() const override;
    std::chrono::milliseconds monotonic() const override { return m_monotonic; }

private:
    struct Timer {
        Callback callback;
        std::chrono::milliseconds period{0};  // zero: single shot
    };
    using Key = std::pair<std::chrono::milliseconds, TimerId>;  // due time, id

    TimerId add(std::chrono::milliseconds delay, Callback callback, std::chrono::milliseconds period);

    QDateTime m_wallStart;
    std::chrono::milliseconds m_wallOffset{0};
    std::chrono::milliseconds m_monotonic{0};
    TimerId m_nextId = 1;
    std::map<Key, Timer> m_timers;
};
