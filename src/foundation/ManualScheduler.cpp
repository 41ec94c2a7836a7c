/*
 * Keeps timers in a map sorted by due time and then id, and runs them only from advanceTo(), which
 * moves the clock from one due time to the next. Ids grow with each timer, so equal due times fire
 * in creation order. Callbacks run inside that loop and may add or cancel timers.
 */
#include "foundation/ManualScheduler.h"

#include <algorithm>

ManualScheduler::ManualScheduler(QDateTime start) : m_wallStart(std::move(start)) {}

Scheduler::TimerId ManualScheduler::singleShot(std::chrono::milliseconds delay, Callback callback, Precision)
{
    return add(delay, std::move(callback), std::chrono::milliseconds(0));
}

Scheduler::TimerId ManualScheduler::repeating(std::chrono::milliseconds period, Callback callback, Precision)
{
    // A zero period would fire for ever within one advance; treat it as 1 ms.
    const auto p = std::max(period, std::chrono::milliseconds(1));
    return add(p, std::move(callback), p);
}

Scheduler::TimerId ManualScheduler::add(std::chrono::milliseconds delay, Callback callback,
                                        std::chrono::milliseconds period)
{
    const TimerId id = m_nextId++;
    const auto due = m_monotonic + std::max(delay, std::chrono::milliseconds(0));
    m_timers.emplace(Key{due, id}, Timer{std::move(callback), period});
    return id;
}

void ManualScheduler::cancel(TimerId id)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->first.second == id) {
            m_timers.erase(it);
            return;
        }
    }
}

bool ManualScheduler::isActive(TimerId id) const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [id](const auto& t) { return t.first.second == id; });
}

void ManualScheduler::advance(std::chrono::milliseconds by) { advanceTo(m_monotonic + by); }

void ManualScheduler::advanceTo(std::chrono::milliseconds target)
{
    // Looks at the first timer afresh on each pass, so one added by a callback still fires in this
    // call if due by the target. A 10 ms repeating timer advanced from 0 to 35 fires at 10, 20 and
    // 30.
    while (!m_timers.empty() && m_timers.begin()->first.first <= target) {
        auto node = m_timers.extract(m_timers.begin());
        const auto [due, id] = node.key();
        m_monotonic = std::max(m_monotonic, due);
        Timer timer = std::move(node.mapped());
        if (timer.period.count() > 0) {
            // Re-arm under the same id before running, so the callback can cancel it.
            m_timers.emplace(Key{due + timer.period, id}, Timer{timer.callback, timer.period});
        }
        // Runs the local copy, so cancelling the timer from its own callback doesn't destroy the
        // running function.
        timer.callback();
    }
    m_monotonic = std::max(m_monotonic, target);
}

void ManualScheduler::setWallClock(const QDateTime& now)
{
    m_wallStart = now;
    // Wall time counts from this point: set to 12:00 and advanced by 2000 ms, now() gives
    // 12:00:02, while due times stay put.
    m_wallOffset = m_monotonic;
}

std::optional<std::chrono::milliseconds> ManualScheduler::nextDue() const
{
    if (m_timers.empty())
        return std::nullopt;
    return m_timers.begin()->first.first;
}

QDateTime ManualScheduler::now() const
{
    return m_wallStart.addMSecs((m_monotonic - m_wallOffset).count());
}
