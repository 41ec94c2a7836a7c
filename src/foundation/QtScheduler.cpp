/*
 * Runs callbacks from QTimers kept in a map by id, and holds the process-wide scheduler. start()
 * serves single and repeating timers; an entry stays in the map until cancel() takes it out, which
 * a single shot does itself when it fires, so isActive() is a plain lookup.
 */
#include "foundation/QtScheduler.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

QtScheduler::~QtScheduler()
{
    for (auto& [id, timer] : m_timers)
        delete timer;
}

Scheduler::TimerId QtScheduler::singleShot(std::chrono::milliseconds delay, Callback callback,
                                           Precision precision)
{
    return start(delay, std::move(callback), precision, false);
}

Scheduler::TimerId QtScheduler::repeating(std::chrono::milliseconds period, Callback callback,
                                          Precision precision)
{
    return start(period, std::move(callback), precision, true);
}

Scheduler::TimerId QtScheduler::start(std::chrono::milliseconds interval, Callback callback,
                                      Precision precision, bool repeat)
{
    const TimerId id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeat);
    timer->setTimerType(precision == Precision::Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, [this, id, repeat, callback = std::move(callback)] {
        if (!repeat)
            cancel(id);  // finished before the callback, so it may start a new timer
        callback();
    });
    m_timers.emplace(id, timer);
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    // Not deleted at once: cancel() may run inside this timer's own timeout, whose lambda must
    // outlive the call.
    it->second->deleteLater();
    m_timers.erase(it);
}

bool QtScheduler::isActive(TimerId id) const { return m_timers.count(id) != 0; }

namespace {
// Not owned: whoever sets it must restore nullptr before that scheduler is destroyed.
Scheduler* g_override = nullptr;
}

Scheduler& Scheduler::standard()
{
    if (g_override)
        return *g_override;
    // Owned by the application object, on its thread.
    static QPointer<QtScheduler> real;
    // The QPointer turns null when the application object deletes the scheduler, so the next call
    // makes a new one instead of using a dead one.
    if (!real)
        real = new QtScheduler(QCoreApplication::instance());
    return *real;
}

void Scheduler::setStandard(Scheduler* scheduler) { g_override = scheduler; }
