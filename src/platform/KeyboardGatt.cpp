/*
 * Turns UUIDs into text and back without loss: 0x180F becomes "180F", padded to four upper-case
 * digits, and is read as hexadecimal again.
 */
#include "platform/KeyboardGatt.h"

namespace KeyboardGatt {

QString uuidText(const QBluetoothUuid& uuid)
{
    bool isShort = false;
    const quint16 shortForm = uuid.toUInt16(&isShort);
    if (isShort)
        return QStringLiteral("%1").arg(shortForm, 4, 16, QLatin1Char('0')).toUpper();
    return uuid.toString(QUuid::WithBraces);
}

QBluetoothUuid uuidFromText(const QString& text)
{
    if (text.size() == 4) {
        bool ok = false;
        const uint value = text.toUInt(&ok, 16);
        // Four characters that are not hexadecimal, such as "zz12", give the null UUID.
        return ok ? QBluetoothUuid(static_cast<quint16>(value)) : QBluetoothUuid();
    }
    return QBluetoothUuid(QUuid::fromString(text));
}

}  // namespace KeyboardGatt
