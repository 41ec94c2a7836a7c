/*
 * Builds the two frames sent to the keyboard and decodes its status frame. Both builders go
 * through frame(), which puts the header and trailer around a command byte and its payload;
 * parseDeviceStatus() checks that same envelope before it reads a field.
 */
#include "agent/AgentFrames.h"

namespace AgentFrames {

namespace {

constexpr char kHeader[] = {char(0xAA), char(0xBB)};
constexpr char kTrailer[] = {char(0xCC), char(0xDD)};
// Header 2, command 1, seven fields and trailer 2 make 12, so bytes 3 to 9 never reach into the
// trailer.
constexpr qsizetype kStatusFrameMinimum = 12;

QByteArray frame(quint8 command, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.reserve(5 + payload.size());
    bytes.append(kHeader, 2).append(char(command)).append(payload).append(kTrailer, 2);
    return bytes;
}

qint64 unsignedAt(const QByteArray& bytes, qsizetype index) { return static_cast<quint8>(bytes.at(index)); }

}  // namespace

QByteArray lightState(quint8 state) { return frame(kLightStateCommand, QByteArray(1, char(state))); }

QByteArray statusQuery() { return frame(kStatusCommand, {}); }

std::optional<AgentDeviceStatus> parseDeviceStatus(const QByteArray& value)
{
    const qsizetype n = value.size();
    if (n < kStatusFrameMinimum || value.at(0) != kHeader[0] || value.at(1) != kHeader[1]
        || unsignedAt(value, 2) != kStatusCommand || value.at(n - 2) != kTrailer[0] || value.at(n - 1) != kTrailer[1])
        return std::nullopt;
    AgentDeviceStatus status;
    status.battery = unsignedAt(value, 3);
    // The one signed field: a byte 0xC4 reads as -60 here, where unsignedAt() would give 196.
    status.signal = static_cast<qint8>(value.at(4));
    status.firmwareMain = unsignedAt(value, 5);
    status.firmwareSub = unsignedAt(value, 6);
    status.workMode = unsignedAt(value, 7);
    status.lightMode = unsignedAt(value, 8);
    status.switchState = unsignedAt(value, 9);
    return status;
}

}  // namespace AgentFrames
