/*
 * Converts messages, byte strings, device descriptions and GATT service lists between C++ values
 * and the JSON that travels on the simulated keyboard's socket. Each direction has its counterpart
 * here, so a field added to one side must be added to the other under the same name. The readers
 * are lenient: missing fields take defaults and entries with a null UUID are left out, while
 * decode alone reports failure, for a line that is not a JSON object. Nothing here holds state.
 */
#include "platform/KeyboardSimWire.h"

#include "platform/KeyboardGatt.h"
#include "platform/SimulatedKeyboard.h"

#include <QJsonDocument>

namespace KeyboardSimWire {

QByteArray encode(const QJsonObject& message)
{
    // Compact output has no line breaks of its own, and JSON escapes a line feed inside a string,
    // so the one appended here is the only one and a reader can split the stream on it.
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> decode(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // A top-level array parses without error too, hence the second test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QByteArray bytes(const QString& hex)
{
    QByteArray compact = hex.toLatin1();
    compact.replace(' ', QByteArray());
    // "AA BB 00" becomes "AABB00" and then three bytes. fromHex skips characters that are not hex
    // digits, so bad text gives other or fewer bytes, not an error.
    return QByteArray::fromHex(compact);
}

QJsonObject deviceToJson(const SimulatedKeyboard& keyboard)
{
    QJsonArray services;
    for (const auto& service : keyboard.services())
        services.append(KeyboardGatt::uuidText(service.uuid));
    return {
        {"address", keyboard.address()},
        {"name", keyboard.name()},
        {"advertisedName", keyboard.advertisedName()},
        {"advertising", keyboard.isAdvertising()},
        {"reachable", keyboard.isReachable()},
        {"systemConnected", keyboard.isSystemConnected()},
        {"configServiceVisible", keyboard.isConfigServiceVisibleToSystem()},
        {"clients", keyboard.connectedClients()},
        {"rssi", keyboard.rssi()},
        {"services", services},
    };
}

Device deviceFromJson(const QJsonObject& json)
{
    Device device;
    device.address = json.value("address").toString();
    device.name = json.value("name").toString();
    device.advertisedName = json.value("advertisedName").toString();
    device.advertising = json.value("advertising").toBool();
    device.reachable = json.value("reachable").toBool();
    device.systemConnected = json.value("systemConnected").toBool();
    // A message without this field counts as visible, matching the default in Device; the other
    // flags fall back to false.
    device.configServiceVisible = json.value("configServiceVisible").toBool(true);
    device.clients = json.value("clients").toInt();
    device.rssi = json.value("rssi").toInt();
    for (const auto& service : json.value("services").toArray()) {
        const QBluetoothUuid uuid = KeyboardGatt::uuidFromText(service.toString());
        // The list can therefore be shorter than the array that was sent.
        if (!uuid.isNull())
            device.services.append(uuid);
    }
    return device;
}

QJsonArray servicesToJson(const QList<BleGattService>& services)
{
    QJsonArray array;
    for (const auto& service : services) {
        QJsonArray characteristics;
        // The property flags travel as one integer, which servicesFromJson turns back with
        // fromInt.
        for (const auto& c : service.characteristics)
            characteristics.append(QJsonObject{{"uuid", KeyboardGatt::uuidText(c.uuid)}, {"properties", int(c.properties)}});
        array.append(QJsonObject{{"uuid", KeyboardGatt::uuidText(service.uuid)}, {"characteristics", characteristics}});
    }
    return array;
}

QList<BleGattService> servicesFromJson(const QJsonArray& json)
{
    QList<BleGattService> services;
    for (const auto& s : json) {
        const QJsonObject object = s.toObject();
        BleGattService service{KeyboardGatt::uuidFromText(object.value("uuid").toString()), {}};
        // Skipping here drops the service's characteristics along with it.
        if (service.uuid.isNull())
            continue;
        for (const auto& c : object.value("characteristics").toArray()) {
            const QJsonObject co = c.toObject();
            const QBluetoothUuid uuid = KeyboardGatt::uuidFromText(co.value("uuid").toString());
            // The service's UUID is copied into each characteristic because the JSON gives it only
            // once, on the enclosing service.
            if (!uuid.isNull())
                service.characteristics.append(
                    {service.uuid, uuid, BleCharacteristic::Properties::fromInt(co.value("properties").toInt())});
        }
        services.append(service);
    }
    return services;
}

}  // namespace KeyboardSimWire
