#pragma once

#include <QByteArrayView>
#include <QString>

// The two renderings of bytes in the link log.
namespace FrameHexText {

// "AA BB 00 64": two upper-case hexadecimal digits per byte, single blanks between.
QString compact(QByteArrayView bytes);
// "0xAA, 0xBB, 0x00".
QString raw(QByteArrayView bytes);

}  // namespace FrameHexText
