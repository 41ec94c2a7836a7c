#pragma once

#include <QtGlobal>

#include <chrono>

// What a plug-in writes to its output that the host cannot read: lines that are
// no message, lines that are not UTF-8, frames over the size limit. Each is
// counted; only the first few are worth a line in the log. A plug-in may slip
// now and then (a stray print at start-up), but one that keeps sending such
// output faster than a few lines a second, after a short burst, is to be stopped.
class PluginUnreadableOutput {
public:
    static constexpr int loggedLines = 5;
    static constexpr int burstLines = 20;
    static constexpr int linesPerSecond = 5;

    struct Verdict {
        bool log = false;       // this one is among the first few: log it
        bool lastLogged = false;  // say that the rest is only counted
        bool stop = false;      // past the limit: stop the plug-in
    };

    // One more unreadable line of `bytes` bytes, at monotonic time `now`; only a
    // `loggable` one (a text line, not raw bytes) takes a place in the log.
    Verdict note(qsizetype bytes, std::chrono::milliseconds now, bool loggable = true);

    qint64 lines() const { return m_lines; }
    qint64 bytes() const { return m_bytes; }
    // Milliseconds from the first unreadable line to the last.
    qint64 span() const { return m_lines ? (m_last - m_first).count() : 0; }

private:
    qint64 m_lines = 0;
    qint64 m_loggable = 0;
    qint64 m_bytes = 0;
    double m_allowance = burstLines;
    std::chrono::milliseconds m_first{0};
    std::chrono::milliseconds m_last{0};
};
