/*
 * Meters log output with an allowance that refills over time, and counts what is refused for
 * reports and flood detection.
 */
#include "plugins/PluginLogBudget.h"

#include <algorithm>

bool PluginLogBudget::take(qint64 bytes, std::chrono::milliseconds now)
{
    if (!m_started) {
        m_started = true;
        m_last = m_periodStart = now;
    }
    if (now - m_periodStart >= reportPeriod) {
        m_periodStart = now;
        m_droppedInPeriod = 0;
    }
    // After 500 ms the allowance grows by 2048 bytes, but never beyond burstBytes, however long
    // the silence.
    m_allowance = std::min<double>(burstBytes, m_allowance + double((now - m_last).count()) * bytesPerSecond / 1000.0);
    m_last = now;
    // A refused chunk costs no allowance, so a smaller one may still pass.
    if (double(bytes) > m_allowance || m_passed + bytes > totalBytes) {
        m_dropped += bytes;
        m_droppedInPeriod += bytes;
        return false;
    }
    m_allowance -= double(bytes);
    m_passed += bytes;
    return true;
}

qint64 PluginLogBudget::dueReport(std::chrono::milliseconds now)
{
    const qint64 unreported = m_dropped - m_reported;
    if (unreported == 0 || (m_everReported && now - m_lastReport < reportPeriod))
        return 0;
    m_everReported = true;
    m_lastReport = now;
    m_reported = m_dropped;
    return unreported;
}
