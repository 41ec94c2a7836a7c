#pragma once

#include <QBluetoothUuid>
#include <QString>

// The keyboard's GATT layout: the services and characteristics that the
// application's link, the daemon's link and the simulated keyboard share.
// 16-bit UUIDs stand for their full 128-bit forms on the Bluetooth base UUID.
namespace KeyboardGatt {

inline constexpr quint16 kConfigService = 0x7340;
inline constexpr quint16 kDataCharacteristic = 0x7341;     // picture bytes out; acknowledgements and frames in
inline constexpr quint16 kInfoCharacteristic = 0x7342;
inline constexpr quint16 kCommandCharacteristic = 0x7343;  // command frames out
inline constexpr quint16 kNotifyCharacteristic = 0x7344;   // replies and status frames in
inline constexpr quint16 kBatteryService = 0x180F;
inline constexpr quint16 kBatteryLevelCharacteristic = 0x2A19;
inline constexpr quint16 kDeviceInfoService = 0x180A;
inline constexpr quint16 kFirmwareRevisionCharacteristic = 0x2A26;
inline constexpr quint16 kModelNumberCharacteristic = 0x2A24;
inline constexpr quint16 kHidService = 0x1812;

inline QBluetoothUuid uuid(quint16 shortForm) { return QBluetoothUuid(shortForm); }

// "7343" for a UUID on the base UUID, the full form in braces otherwise.
QString uuidText(const QBluetoothUuid& uuid);
// Accepts the four-digit short form and the full form (with or without braces);
// a null UUID for anything else.
QBluetoothUuid uuidFromText(const QString& text);

}  // namespace KeyboardGatt
