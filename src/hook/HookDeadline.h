#pragma once

#include <chrono>

// The time one hook call may take, counted from its start whatever standard input
// does: reading the tool's event body ends at inputEnd() (the idle limit a silent
// tool already had), the daemon's answers at end(), the daemon's answer time later.
// A request the daemon has not answered by end() counts as not answered, and a lock
// of the tool's files not had by then is given up (the file left as it is): end()
// comes well within the time each tool gives its hooks.
class HookDeadline {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInputTime{2000};

    HookDeadline(Clock::time_point start, std::chrono::milliseconds daemonTime)
        : m_inputEnd(start + kInputTime), m_end(m_inputEnd + daemonTime)
    {
    }

    Clock::time_point inputEnd() const { return m_inputEnd; }
    Clock::time_point end() const { return m_end; }

private:
    Clock::time_point m_inputEnd;
    Clock::time_point m_end;
};
