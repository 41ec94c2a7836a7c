#pragma once

#include "foundation/Scheduler.h"

#include <chrono>
#include <functional>
#include <optional>

// Ends a light state that the hooks left standing: when the last light state
// written to the keyboard is a watched one and no hook activity has armed the
// watchdog for its idle limit, it writes stop (5) and disarms. Idle time runs on
// the monotonic clock. Checks start 30 s after start() and repeat every 10 s.
// While a tool's session is at work the light is that session's, under the
// session's own limits (ToolSessions), and a check leaves it.
class LightStateWatchdog {
public:
    struct Hooks {
        std::function<quint8()> lastSentState;
        std::function<void(quint8)> sendState;
        std::function<void(const QString&)> log;
        std::function<bool()> sessionsAtWork;  // none: never
    };

    static constexpr quint8 kStopState = 5;
    static constexpr std::chrono::seconds kFirstCheck{30};
    static constexpr std::chrono::seconds kPeriod{10};

    LightStateWatchdog(Scheduler& scheduler, Hooks hooks);

    void start();
    void arm();
    bool isArmed() const { return m_armedAt.has_value(); }
    void check();

    // Idle limit of a watched light state; none for the states left alone.
    static std::optional<std::chrono::seconds> idleLimit(quint8 state);

private:
    Scheduler& m_scheduler;
    Hooks m_hooks;
    ScopedTimer m_timer;
    std::optional<std::chrono::milliseconds> m_armedAt;
};
