#pragma once

#include "foundation/Clock.h"

#include <QString>

#include <chrono>
#include <functional>

// The system log of the daemon (syslog, identity "lab.morvu.qivletconfig.agent").
// Where no log socket takes us (no /dev/log), lines are dropped without trying
// again on each one: the socket is looked for once, then again only after
// kRetryInterval on the clock. Once found, every line goes to the system log.
class DaemonSystemLog {
public:
    static constexpr std::chrono::seconds kRetryInterval{60};

    using Probe = std::function<bool()>;                 // whether a log socket takes us now
    using Sink = std::function<void(const QString&)>;   // writes one line

    explicit DaemonSystemLog(const Clock& clock, Probe probe = &logSocketPresent, Sink sink = &writeToSyslog);

    void info(const QString& message);

    static bool logSocketPresent();
    static void writeToSyslog(const QString& message);

private:
    const Clock& m_clock;
    Probe m_probe;
    Sink m_sink;
    bool m_available = false;
    bool m_probed = false;
    std::chrono::milliseconds m_lastProbe{0};
};
