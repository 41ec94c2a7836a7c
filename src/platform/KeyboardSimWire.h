#pragma once

#include "platform/BleGattService.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class SimulatedKeyboard;

// The line protocol between the standalone simulated keyboard and its clients:
// one JSON object per line. Clients send {"op": ...}; the server answers link
// operations with {"ev": ...} events (and pushes notifications the same way) and
// control operations with {"ok": true|false, ...}. Bytes travel as upper-case hex
// pairs separated by blanks, UUIDs in KeyboardGatt::uuidText form.
namespace KeyboardSimWire {

// What a client needs to know of the device before it connects.
struct Device {
    QString address;
    QString name;
    QString advertisedName;
    bool advertising = false;
    bool reachable = false;
    bool systemConnected = false;
    bool configServiceVisible = true;
    int clients = 0;  // links currently held, by any client
    int rssi = 0;
    QList<QBluetoothUuid> services;
};

QByteArray encode(const QJsonObject& message);
// One line without its line feed; nothing when it is not a JSON object.
std::optional<QJsonObject> decode(const QByteArray& line);

QString hex(const QByteArray& bytes);   // "AA BB 00 CC DD"
QByteArray bytes(const QString& hex);   // blanks optional

QJsonObject deviceToJson(const SimulatedKeyboard& keyboard);
Device deviceFromJson(const QJsonObject& json);
QJsonArray servicesToJson(const QList<BleGattService>& services);
QList<BleGattService> servicesFromJson(const QJsonArray& json);

}  // namespace KeyboardSimWire
