/*
 * Keeps a queue of notes that note() appends to and take() searches, both under one mutex. Stale
 * notes are dropped during these calls, so no timer is needed.
 */
#include "platform/SyntheticKeyLedger.h"

#include "foundation/Clock.h"

SyntheticKeyLedger::SyntheticKeyLedger(const Clock& clock) : m_clock(clock) {}

SyntheticKeyLedger& SyntheticKeyLedger::shared()
{
    static SyntheticKeyLedger ledger(Clock::system());
    return ledger;
}

void SyntheticKeyLedger::dropExpired(std::chrono::milliseconds now)
{
    // The oldest note stands at the front; a 65th pushes it out even while fresh.
    while (!m_notes.empty() && (now - m_notes.front().at > kLifetime || m_notes.size() > kCapacity))
        m_notes.pop_front();
}

void SyntheticKeyLedger::note(quint8 keycode, bool down)
{
    const auto now = m_clock.monotonic();
    const std::lock_guard lock(m_mutex);
    m_notes.push_back({keycode, down, now});
    dropExpired(now);
}

bool SyntheticKeyLedger::take(quint8 keycode, bool down)
{
    const std::lock_guard lock(m_mutex);
    dropExpired(m_clock.monotonic());
    for (auto it = m_notes.begin(); it != m_notes.end(); ++it) {
        // One event uses up one note, so two equal notes answer two events.
        if (it->keycode == keycode && it->down == down) {
            m_notes.erase(it);
            return true;
        }
    }
    return false;
}
