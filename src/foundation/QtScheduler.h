/*
 * Declares a Scheduler whose timers are QTimers on one thread: both kinds of timer start through
 * start(), and the map from id to timer tells which are still active.
 */
#pragma once

#include "foundation/Scheduler.h"

#include <QObject>

#include <unordered_map>

class QTimer;

// Scheduler on QTimer, for the thread it lives on.
class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    TimerId singleShot(std::chrono::milliseconds delay, Callback callback, Precision precision) override;
    TimerId repeating(std::chrono::milliseconds period, Callback callback, Precision precision) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;
    const Clock& clock() const override { return Clock::system(); }

private:
    TimerId start(std::chrono::milliseconds interval, Callback callback, Precision precision, bool repeat);

    // Starts at 1 because ScopedTimer takes 0 for no timer.
    TimerId m_nextId = 1;
    std::unordered_map<TimerId, QTimer*> m_timers;
};
