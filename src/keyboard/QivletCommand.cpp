/*
 * Builds byte frames for the keyboard in memory and leaves sending them to the caller. Each
 * builder opens a buffer with the header and command byte, appends its payload, then closes it
 * with the trailer, so the order of the append calls is the layout on the wire. Variable or
 * range-limited input is cut, padded or clamped before it goes in. Nothing is kept between calls.
 */
#include "keyboard/QivletCommand.h"

#include "keyboard/SanitizedASCII.h"

#include <utility>

namespace QivletCommand {

namespace {

// A frame up to its command byte, with room for the payload and the trailer.
QByteArray begin(quint8 command, qsizetype payloadSize)
{
    QByteArray out;
    // Five fixed bytes surround the payload: two header, one command, two trailer.
    out.reserve(5 + payloadSize);
    out.append(char(header[0]));
    out.append(char(header[1]));
    out.append(char(command));
    return out;
}

// Moves the buffer out of the caller's variable, so `out` must not be used after this call.
QByteArray finish(QByteArray& out)
{
    out.append(char(trailer[0]));
    out.append(char(trailer[1]));
    return std::move(out);
}

QByteArray oneByteFrame(quint8 command, quint8 value)
{
    QByteArray out = begin(command, 1);
    out.append(char(value));
    return finish(out);
}

// Low byte first: 0x1234 goes out as 34 12.
void appendU16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void appendU32(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

// Shared layout of the three key sub-commands: sub, mode and key index take the 3 extra bytes
// ahead of the data.
QByteArray keyFrame(quint8 sub, quint8 mode, quint8 keyIndex, QByteArrayView data)
{
    QByteArray out = begin(Byte::key, 3 + data.size());
    out.append(char(sub));
    out.append(char(mode));
    out.append(char(keyIndex));
    out.append(data);
    return finish(out);
}

// Longest prefix of at most `limit` bytes that ends on a character boundary.
QByteArrayView utf8Prefix(QByteArrayView utf8, qsizetype limit)
{
    if (utf8.size() <= limit)
        return utf8;
    qsizetype end = limit;
    // `end` indexes the first byte to be dropped. While that is a continuation byte (10xxxxxx),
    // the cut would split a character, so it moves back. With limit 21, 20 ASCII letters plus a
    // two-byte character give 20 bytes.
    while (end > 0 && (quint8(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.first(end);
}

}  // namespace

QByteArray frame(quint8 command, QByteArrayView payload)
{
    QByteArray out = begin(command, payload.size());
    out.append(payload);
    return finish(out);
}

QByteArray queryDeviceStatus()
{
    return frame(Byte::queryDeviceStatus);
}

QByteArray changeName(QStringView name)
{
    // Needs a named variable, because utf8Prefix returns a view into these bytes.
    const QByteArray utf8 = name.toUtf8();
    return frame(Byte::changeName, utf8Prefix(utf8, nameByteLimit));
}

QString keptName(QStringView name)
{
    const QByteArray utf8 = name.toUtf8();
    return QString::fromUtf8(utf8Prefix(utf8, nameByteLimit));
}

QByteArray saveConfig()
{
    return frame(Byte::saveConfig);
}

QByteArray setKeyMapping(quint8 mode, quint8 keyIndex, QByteArrayView hidCodes)
{
    return keyFrame(KeySub::mapping, mode, keyIndex, hidCodes);
}

QByteArray setKeyMacro(quint8 mode, quint8 keyIndex, QByteArrayView macroData)
{
    return keyFrame(KeySub::macro, mode, keyIndex, macroData);
}

QByteArray setKeyDescription(quint8 mode, quint8 keyIndex, QStringView text)
{
    return keyFrame(KeySub::description, mode, keyIndex,
                    sanitizedASCII(text, descriptionLimit).toLatin1());
}

QByteArray prepareWrite(quint8 flag, qint64 chunkLength, quint32 address)
{
    QByteArray out = begin(Byte::prepareWrite, 7);
    out.append(char(flag));
    // A length of 70000 goes out as 4464.
    appendU16(out, quint16(quint64(chunkLength) & 0xFFFF));
    appendU32(out, address);
    return finish(out);
}

QByteArray updatePicture(quint8 mode, quint16 startIndex, quint16 frameCount, quint16 timeDelayMs)
{
    QByteArray out = begin(Byte::updatePicture, 7);
    out.append(char(mode));
    appendU16(out, startIndex);
    appendU16(out, frameCount);
    appendU16(out, timeDelayMs);
    return finish(out);
}

QByteArray readPicState(quint8 mode)
{
    return oneByteFrame(Byte::readPicState, mode);
}

QByteArray setLightMapping(quint8 mode, QByteArrayView stateEffects)
{
    QByteArray out = begin(Byte::setLightMapping, 1 + lightMappingLength);
    out.append(char(mode));
    // Four effects give kept = 4 and five zero bytes; nine or more give no padding.
    const qsizetype kept = qMin(stateEffects.size(), lightMappingLength);
    out.append(stateEffects.first(kept));
    out.append(lightMappingLength - kept, '\0');
    return finish(out);
}

QByteArray setBrightness(quint8 brightness)
{
    return oneByteFrame(Byte::setBrightness, brightness == 0 ? 1 : qMin<quint8>(brightness, 100));
}

QByteArray updateState(IDEState state)
{
    return oneByteFrame(Byte::updateState, IDEStates::rawValue(state));
}

QByteArray previewLightEffect(quint8 effect)
{
    return oneByteFrame(Byte::previewLightEffect, effect);
}

QByteArray setWorkMode(quint8 mode)
{
    return oneByteFrame(Byte::setWorkMode, qMin<quint8>(mode, 3));
}

}  // namespace QivletCommand
