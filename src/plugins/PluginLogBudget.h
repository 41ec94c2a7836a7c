#pragma once

#include <QtGlobal>

#include <chrono>

// How much of a plug-in's standard error and "host/log" lines reaches the
// host's own log: a burst, then a steady rate, and no more than a total per
// run, so that a plug-in that writes without end cannot fill the disk through
// the host. What does not pass is counted; a plug-in that writes far more than
// any log could take (megabytes a second) is flooding, and only costs the host
// its time.
class PluginLogBudget {
public:
    static constexpr qint64 burstBytes = 256 * 1024;
    static constexpr qint64 bytesPerSecond = 4 * 1024;
    static constexpr qint64 totalBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::minutes reportPeriod{1};
    // Dropped within one period, this much is a flood.
    static constexpr qint64 floodBytes = 64 * 1024 * 1024;

    // Whether `bytes` more may be written at monotonic time `now`; a chunk passes
    // whole or not at all.
    bool take(qint64 bytes, std::chrono::milliseconds now);
    // When what was dropped is due to be told (the first drop, then at most once
    // a period): the bytes dropped since the last report; else 0.
    qint64 dueReport(std::chrono::milliseconds now);

    qint64 passed() const { return m_passed; }
    qint64 dropped() const { return m_dropped; }
    bool isFlooding() const { return m_droppedInPeriod >= floodBytes; }

private:
    bool m_started = false;
    double m_allowance = burstBytes;
    qint64 m_passed = 0;
    qint64 m_dropped = 0;
    qint64 m_reported = 0;
    bool m_everReported = false;
    std::chrono::milliseconds m_last{0};
    std::chrono::milliseconds m_lastReport{0};
    std::chrono::milliseconds m_periodStart{0};
    qint64 m_droppedInPeriod = 0;
};
