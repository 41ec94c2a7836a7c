/*
 * Sends the stop state when a watched light has stood too long without activity. arm() marks the
 * time, and the repeating check() measures from that mark; sending stop clears it, so nothing more
 * is sent until the next arm().
 */
#include "agent/LightStateWatchdog.h"

#include <QString>

LightStateWatchdog::LightStateWatchdog(Scheduler& scheduler, Hooks hooks)
    : m_scheduler(scheduler), m_hooks(std::move(hooks)), m_timer(scheduler)
{
}

void LightStateWatchdog::start()
{
    m_timer.startSingleShot(kFirstCheck, [this] {
        // The same timer changes from single shot to repeating. The direct check() puts the checks
        // at 30, 40 and 50 s; without it the first would come at 40 s.
        m_timer.startRepeating(kPeriod, [this] { check(); });
        check();
    });
}

void LightStateWatchdog::arm() { m_armedAt = m_scheduler.clock().monotonic(); }

std::optional<std::chrono::seconds> LightStateWatchdog::idleLimit(quint8 state)
{
    switch (state) {
    case 1:  // permission request
    case 7:  // prompt submitted
        return std::chrono::seconds(30);
    case 2:  // after tool use
    case 3:  // before tool use
    case 4:  // session start
    case 6:  // task completed
        return std::chrono::seconds(60);
    default:
        return std::nullopt;
    }
}

void LightStateWatchdog::check()
{
    // sessionsAtWork may be left empty and is tested before the call; the other hooks are called
    // untested and have to be set.
    if (!m_armedAt || (m_hooks.sessionsAtWork && m_hooks.sessionsAtWork()))
        return;
    const quint8 last = m_hooks.lastSentState();
    const auto limit = idleLimit(last);
    if (!limit)
        return;
    const auto idle = m_scheduler.clock().monotonic() - *m_armedAt;
    // With state 1 armed at 5 s, the check at 30 s finds 25 s and waits; the one at 40 s finds 35
    // s and sends stop.
    if (idle < *limit)
        return;
    m_hooks.log(QStringLiteral("⏰ 看门狗：%1s 无 hook 活动（上次 LED=%2，阈值 %3s），自动发 Stop(5)")
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(idle).count())
                    .arg(last)
                    .arg(limit->count()));
    m_hooks.sendState(kStopState);
    m_armedAt.reset();
}
