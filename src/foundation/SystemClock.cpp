/*
 * Answers the wall-clock time from the system, and monotonic time as milliseconds since the clock
 * object was made.
 */
#include "foundation/SystemClock.h"

SystemClock::SystemClock() { m_elapsed.start(); }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

std::chrono::milliseconds SystemClock::monotonic() const
{
    return std::chrono::milliseconds(m_elapsed.elapsed());
}

const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}
