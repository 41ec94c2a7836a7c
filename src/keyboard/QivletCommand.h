#pragma once

#include "keyboard/IDEState.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

// Builders of the frames sent to the keyboard: AA BB <command> <payload> CC DD,
// multi-byte fields little-endian. Every builder returns one whole frame; none
// fails. Mode and key index are written as given.
namespace QivletCommand {

inline constexpr std::array<quint8, 2> header{0xAA, 0xBB};
inline constexpr std::array<quint8, 2> trailer{0xCC, 0xDD};

// Command bytes.
namespace Byte {
inline constexpr quint8 queryDeviceStatus = 0x00;
inline constexpr quint8 changeName = 0x01;
inline constexpr quint8 saveConfig = 0x04;
inline constexpr quint8 key = 0x73;
inline constexpr quint8 prepareWrite = 0x80;
inline constexpr quint8 dataPieceStatus = 0x81;  // sent by the keyboard only
inline constexpr quint8 updatePicture = 0x82;
inline constexpr quint8 readPicState = 0x83;
inline constexpr quint8 setLightMapping = 0x84;
inline constexpr quint8 setBrightness = 0x85;
inline constexpr quint8 updateState = 0x90;
inline constexpr quint8 previewLightEffect = 0x91;
inline constexpr quint8 setWorkMode = 0x92;
}  // namespace Byte

// Sub-commands of the key command 73.
namespace KeySub {
inline constexpr quint8 mapping = 0x73;
inline constexpr quint8 macro = 0x74;
inline constexpr quint8 description = 0x75;
}  // namespace KeySub

inline constexpr qsizetype nameByteLimit = 21;
inline constexpr qsizetype descriptionLimit = 20;
inline constexpr qsizetype lightMappingLength = 9;

// Any command with its payload, framed.
QByteArray frame(quint8 command, QByteArrayView payload = {});

QByteArray queryDeviceStatus();
// The name's UTF-8 bytes, at most 21 of them, never ending inside a character.
QByteArray changeName(QStringView name);
// The name as the keyboard keeps it after changeName(name).
QString keptName(QStringView name);
// Stores the configuration in the keyboard's flash.
QByteArray saveConfig();
QByteArray setKeyMapping(quint8 mode, quint8 keyIndex, QByteArrayView hidCodes);
QByteArray setKeyMacro(quint8 mode, quint8 keyIndex, QByteArrayView macroData);
// The text's first 20 ASCII characters; every other character is dropped.
QByteArray setKeyDescription(quint8 mode, quint8 keyIndex, QStringView text);
// Only the low 16 bits of the chunk length are sent.
QByteArray prepareWrite(quint8 flag, qint64 chunkLength, quint32 address);
QByteArray updatePicture(quint8 mode, quint16 startIndex, quint16 frameCount, quint16 timeDelayMs);
QByteArray readPicState(quint8 mode);
// Exactly nine effect bytes, one per light state: longer lists are cut, shorter padded with 00.
QByteArray setLightMapping(quint8 mode, QByteArrayView stateEffects);
// 0 is sent as 1, anything above 100 as 100.
QByteArray setBrightness(quint8 brightness);
QByteArray updateState(IDEState state);
QByteArray previewLightEffect(quint8 effect);
// Anything above 3 is sent as 3.
QByteArray setWorkMode(quint8 mode);

}  // namespace QivletCommand
