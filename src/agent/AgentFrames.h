#pragma once

#include "agent/AgentDeviceStatus.h"

#include <QByteArray>

#include <optional>

// The only keyboard frames the daemon speaks: AA BB <command> <payload> CC DD.
namespace AgentFrames {

inline constexpr quint8 kStatusCommand = 0x00;
inline constexpr quint8 kLightStateCommand = 0x90;

// AA BB 90 <state> CC DD
QByteArray lightState(quint8 state);
// AA BB 00 CC DD
QByteArray statusQuery();

// A status frame: at least 12 bytes, AA BB 00 first and CC DD last; bytes 3..9
// are battery, signal (signed), firmware main and sub, work mode, light mode and
// lever. Anything else is none.
std::optional<AgentDeviceStatus> parseDeviceStatus(const QByteArray& value);

}  // namespace AgentFrames
