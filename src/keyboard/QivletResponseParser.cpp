/*
 * Checks length and frame marks before reading fields by offset, since the byte readers do no
 * bounds checks of their own. The payload cut out by parseCommandResponse() is the input of
 * parsePictureStateResponse(), which therefore expects no frame around it.
 */
#include "keyboard/QivletResponseParser.h"

#include "keyboard/QivletCommand.h"

namespace QivletResponseParser {

namespace {

quint8 u8(QByteArrayView bytes, qsizetype at)
{
    return quint8(bytes[at]);
}

int u16(QByteArrayView bytes, qsizetype at)
{
    // Low byte first: 2C 01 gives 44 + 1 * 256 = 300.
    return u8(bytes, at) | (u8(bytes, at + 1) << 8);
}

bool framed(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    return n >= 4 && u8(bytes, 0) == QivletCommand::header[0] && u8(bytes, 1) == QivletCommand::header[1]
        && u8(bytes, n - 2) == QivletCommand::trailer[0] && u8(bytes, n - 1) == QivletCommand::trailer[1];
}

}  // namespace

bool isProtocolFrame(QByteArrayView bytes)
{
    return framed(bytes);
}

std::optional<QivletCommandResponse> parseCommandResponse(QByteArrayView bytes)
{
    if (!framed(bytes) || bytes.size() < 6)
        return std::nullopt;
    // The 6 bytes left out are header, cmd, status and trailer, so a 6-byte frame has an empty
    // payload. The payload is copied and does not depend on the caller's buffer.
    return QivletCommandResponse{u8(bytes, 2), u8(bytes, 3), bytes.sliced(4, bytes.size() - 6).toByteArray()};
}

std::optional<QivletDeviceStatus> parseDeviceStatus(QByteArrayView bytes)
{
    if (bytes.size() < 12 || !framed(bytes))
        return std::nullopt;
    // Offsets in inner are two lower than in the frame; 12 bytes leave indexes 0 to 7.
    const QByteArrayView inner = bytes.sliced(2, bytes.size() - 4);
    if (inner.size() < 8 || u8(inner, 0) != QivletCommand::Byte::queryDeviceStatus)
        return std::nullopt;
    QivletDeviceStatus status;
    status.battery = u8(inner, 1);
    // Read as signed: C4 is 196 - 256 = -60.
    status.signal = qint8(u8(inner, 2));
    status.firmwareMain = u8(inner, 3);
    status.firmwareSub = u8(inner, 4);
    status.workMode = u8(inner, 5);
    status.lightMode = u8(inner, 6);
    status.switchState = u8(inner, 7);
    if (inner.size() >= 9)
        status.brightness = u8(inner, 8);
    return status;
}

std::optional<QivletPictureState> parsePictureStateResponse(QByteArrayView payload)
{
    if (payload.size() < 9)
        return std::nullopt;
    return QivletPictureState{u8(payload, 0), u16(payload, 1), u16(payload, 3), u16(payload, 5), u16(payload, 7)};
}

}  // namespace QivletResponseParser
