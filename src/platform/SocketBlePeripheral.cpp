/*
 * Turns GATT calls into messages sent through the central, and the simulator's replies into
 * signals. Services have to be discovered before their characteristics: the first step fetches the
 * whole layout, the second filters that stored copy without another message. m_offered keeps
 * everything the simulator listed, while m_services holds what the caller has discovered.
 */
#include "platform/SocketBlePeripheral.h"

#include "foundation/Scheduler.h"
#include "platform/KeyboardGatt.h"
#include "platform/KeyboardSimWire.h"
#include "platform/SocketBleCentral.h"

#include <QJsonArray>
#include <QPointer>

SocketBlePeripheral::SocketBlePeripheral(SocketBleCentral& central, QString identifier)
    : BlePeripheral(&central), m_central(central), m_identifier(std::move(identifier))
{
}

void SocketBlePeripheral::setState(State state)
{
    m_state = state;
    // Filters of unanswered discoveries must go, or the first reply on the next connection would
    // be matched with an old one.
    if (state == State::Disconnected)
        m_serviceFilters.clear();
}

void SocketBlePeripheral::setWriteLimits(int withResponse, int withoutResponse)
{
    m_maxWithResponse = withResponse;
    m_maxWithoutResponse = withoutResponse;
}

void SocketBlePeripheral::later(std::function<void()> event)
{
    // Callers' lambdas capture a plain this, so the guarded pointer must be checked before the
    // event runs.
    m_central.scheduler().singleShot(std::chrono::milliseconds(0),
                                     [self = QPointer<SocketBlePeripheral>(this), event = std::move(event)] {
                                         if (self)
                                             event();
                                     });
}

void SocketBlePeripheral::discoverServices(const QList<QBluetoothUuid>& filter)
{
    if (m_state != State::Connected) {
        later([this] { emit servicesDiscovered(notConnectedError()); });
        return;
    }
    // Replies do not name their filter, so filters wait in a queue in request order. An empty
    // filter is queued too: after calls with {A} and {}, the first reply takes {A} and the second
    // {}.
    m_serviceFilters.append(filter);
    m_central.send({{"op", "discover"}});
}

void SocketBlePeripheral::discoverCharacteristics(const QBluetoothUuid& service, const QList<QBluetoothUuid>& filter)
{
    later([this, service, filter] {
        for (auto& known : m_services) {
            if (known.uuid != service)
                continue;
            // Each discovery replaces the earlier result, so repeating it creates no duplicates
            // and a narrower filter shortens the list.
            known.characteristics.clear();
            for (const auto& offered : m_offered) {
                if (offered.uuid != service)
                    continue;
                for (const auto& c : offered.characteristics) {
                    if (filter.isEmpty() || filter.contains(c.uuid))
                        known.characteristics.append(c);
                }
            }
            emit characteristicsDiscovered(known, QString());
            return;
        }
        // Reached also for a service the keyboard offers but the caller's service filter left out.
        emit characteristicsDiscovered(BleGattService{service, {}}, QStringLiteral("The service was not discovered."));
    });
}

void SocketBlePeripheral::readValue(const BleCharacteristic& characteristic)
{
    m_central.send({{"op", "read"}, {"char", KeyboardGatt::uuidText(characteristic.uuid)}});
}

void SocketBlePeripheral::setNotifyValue(const BleCharacteristic& characteristic, bool enabled)
{
    // No signal confirms the subscription, since handle has no event for it.
    m_central.send({{"op", "subscribe"}, {"char", KeyboardGatt::uuidText(characteristic.uuid)}, {"on", enabled}});
}

void SocketBlePeripheral::writeValue(const BleCharacteristic& characteristic, const QByteArray& value, WriteType type)
{
    // The value travels as hex text because JSON strings cannot carry arbitrary bytes. It is sent
    // whole, so splitting by maximumWriteLength is up to the caller.
    m_central.send({{"op", "write"},
                    {"char", KeyboardGatt::uuidText(characteristic.uuid)},
                    {"response", type == WriteType::WithResponse},
                    {"value", KeyboardSimWire::hex(value)}});
}

int SocketBlePeripheral::maximumWriteLength(WriteType type) const
{
    return type == WriteType::WithResponse ? m_maxWithResponse : m_maxWithoutResponse;
}

void SocketBlePeripheral::readRssi()
{
    m_central.send({{"op", "rssi"}});
}

BleCharacteristic SocketBlePeripheral::characteristic(const QString& uuidText) const
{
    const QBluetoothUuid uuid = KeyboardGatt::uuidFromText(uuidText);
    // Searches the full layout, so events resolve even for characteristics the caller has not
    // discovered.
    for (const auto& service : m_offered) {
        for (const auto& c : service.characteristics) {
            if (c.uuid == uuid)
                return c;
        }
    }
    // An unknown characteristic still carries its UUID, with no service or properties, so the
    // signal can name it.
    return BleCharacteristic{{}, uuid, {}};
}

void SocketBlePeripheral::handle(const QJsonObject& message)
{
    const QString event = message.value("ev").toString();
    const QString error = message.value("error").toString();
    if (event == QLatin1String("services")) {
        // The filter is taken before the error is looked at: a failed reply must use up its entry
        // too, or later replies would get the wrong filter.
        const auto filter = m_serviceFilters.isEmpty() ? QList<QBluetoothUuid>() : m_serviceFilters.takeFirst();
        if (error.isEmpty()) {
            m_offered = KeyboardSimWire::servicesFromJson(message.value("services").toArray());
            // A successful reply rebuilds the list with empty characteristics, so these have to be
            // discovered again. On an error both lists stay as they were.
            m_services.clear();
            for (const auto& service : std::as_const(m_offered)) {
                if (filter.isEmpty() || filter.contains(service.uuid))
                    m_services.append({service.uuid, {}});
            }
        }
        emit servicesDiscovered(error);
    } else if (event == QLatin1String("value")) {
        emit valueUpdated(characteristic(message.value("char").toString()),
                          KeyboardSimWire::bytes(message.value("value").toString()), error);
    } else if (event == QLatin1String("written")) {
        emit valueWritten(characteristic(message.value("char").toString()), error);
    } else if (event == QLatin1String("rssi")) {
        emit rssiRead(message.value("value").toInt(), error);
    }
}
