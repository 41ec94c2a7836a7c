#pragma once

#include "keyboard/QivletCommandResponse.h"
#include "keyboard/QivletDeviceStatus.h"
#include "keyboard/QivletPictureState.h"

#include <QByteArrayView>

#include <optional>

// Recognition of the frames the keyboard sends. Each parser answers nothing for
// input that does not meet its rules; none throws.
namespace QivletResponseParser {

// At least 4 bytes, AA BB first and CC DD last.
bool isProtocolFrame(QByteArrayView bytes);

// AA BB <cmd> <status> <payload> CC DD, at least 6 bytes. A status frame also
// reads as a reply (cmd 00, status = battery): try parseDeviceStatus first.
std::optional<QivletCommandResponse> parseCommandResponse(QByteArrayView bytes);

// A whole status frame: 12 bytes, or 13 and more with the brightness at offset 10.
std::optional<QivletDeviceStatus> parseDeviceStatus(QByteArrayView bytes);

// The payload of reply 83 (the bytes after the status byte), at least 9 bytes.
std::optional<QivletPictureState> parsePictureStateResponse(QByteArrayView payload);

}  // namespace QivletResponseParser
