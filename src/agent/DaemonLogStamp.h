#pragma once

#include <QByteArray>

#include <chrono>

// The "[2026-01-31T08:05:09Z] " that starts each line of the daemon's log (the
// time in UTC, whole seconds), made once per second rather than once per line.
class DaemonLogStamp {
public:
    const QByteArray& at(std::chrono::system_clock::time_point time);

private:
    std::chrono::seconds m_second = std::chrono::seconds::min();
    QByteArray m_text;
};
