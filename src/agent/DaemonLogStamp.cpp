/*
 * Formats the time prefix of log lines and reuses the text until the whole second changes; a later
 * call may overwrite what the returned reference shows.
 */
#include "agent/DaemonLogStamp.h"

#include <ctime>

const QByteArray& DaemonLogStamp::at(std::chrono::system_clock::time_point time)
{
    const auto second = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch());
    // m_second starts at the smallest value, so the first call formats.
    if (second != m_second) {
        m_second = second;
        const std::time_t t = static_cast<std::time_t>(second.count());
        std::tm utc{};
        ::gmtime_r(&t, &utc);
        char text[48];
        const std::size_t n = std::strftime(text, sizeof text, "[%Y-%m-%dT%H:%M:%SZ] ", &utc);
        m_text = QByteArray(text, static_cast<qsizetype>(n));
    }
    return m_text;
}
