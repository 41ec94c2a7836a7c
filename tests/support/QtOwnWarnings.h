#pragma once

#include <QLatin1String>
#include <QString>

#include <algorithm>
#include <array>

namespace QtOwnWarnings {

// Lines that Qt 6.4 prints by itself, whatever the application does; each with its reason.
inline constexpr std::array kLines = {
    // Qt Multimedia's sound backend, once per process, on a machine without a sound
    // server (the test machines have none); the application's audio waits for one.
    QLatin1String("PulseAudioService: pa_context_connect() failed"),
};

inline bool contains(const QString& line)
{
    return std::any_of(kLines.begin(), kLines.end(), [&](QLatin1String own) { return line.contains(own); });
}

}  // namespace QtOwnWarnings
