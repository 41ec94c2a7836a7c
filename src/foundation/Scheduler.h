#pragma once

#include "foundation/Clock.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

// Timers of the GUI thread. Every delay, time-out and period of the system goes
// through a Scheduler so that tests can run on a ManualScheduler.
class Scheduler {
public:
    using TimerId = quint64;
    using Callback = std::function<void()>;
    enum class Precision { Coarse, Precise };

    virtual ~Scheduler() = default;

    // Returns a non-zero id. Cancelling an unknown or finished id does nothing.
    virtual TimerId singleShot(std::chrono::milliseconds delay, Callback callback,
                               Precision precision = Precision::Coarse) = 0;
    virtual TimerId repeating(std::chrono::milliseconds period, Callback callback,
                              Precision precision = Precision::Coarse) = 0;
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;

    virtual const Clock& clock() const = 0;

    // The process-wide scheduler on QTimer; tests may swap in a manual one.
    static Scheduler& standard();
    static void setStandard(Scheduler* scheduler);  // nullptr restores the real one
};

// Cancels its timer when it goes out of scope or is given a new one.
class ScopedTimer {
public:
    explicit ScopedTimer(Scheduler& scheduler) : m_scheduler(&scheduler) {}
    ~ScopedTimer() { cancel(); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

    void startSingleShot(std::chrono::milliseconds delay, Scheduler::Callback callback,
                         Scheduler::Precision precision = Scheduler::Precision::Coarse)
    {
        cancel();
        m_id = m_scheduler->singleShot(delay, std::move(callback), precision);
    }
    void startRepeating(std::chrono::milliseconds period, Scheduler::Callback callback,
                        Scheduler::Precision precision = Scheduler::Precision::Coarse)
    {
        cancel();
        m_id = m_scheduler->repeating(period, std::move(callback), precision);
    }
    void cancel()
    {
        if (m_id)
            m_scheduler->cancel(m_id);
        m_id = 0;
    }
    bool isActive() const { return m_id && m_scheduler->isActive(m_id); }

private:
    Scheduler* m_scheduler;
    Scheduler::TimerId m_id = 0;
};
