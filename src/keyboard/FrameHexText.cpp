/*
 * Formats bytes as upper-case hexadecimal, either blank-separated or as a comma-separated list
 * with prefixes.
 */
#include "keyboard/FrameHexText.h"

#include <QStringList>

namespace FrameHexText {

QString compact(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

QString raw(QByteArrayView bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    // The quint8 cast stops bytes from 0x80 up being widened as negative numbers; "0x" is added
    // after toUpper, so its x stays lower-case.
    for (const char byte : bytes)
        parts << QLatin1String("0x") + QString::number(quint8(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return parts.join(QLatin1String(", "));
}

}  // namespace FrameHexText
