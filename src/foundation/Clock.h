#pragma once

#include <QDateTime>

#include <chrono>

// Reads the time. Wall-clock time for what is shown or stored, monotonic time
// for measuring intervals (never jumps with the system clock).
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual std::chrono::milliseconds monotonic() const = 0;

    // The process-wide real clock.
    static const Clock& system();
};
