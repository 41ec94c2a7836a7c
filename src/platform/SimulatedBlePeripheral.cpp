/*
 * Presents one simulated keyboard as a GATT peripheral, turning calls into keyboard operations and
 * keyboard notifications into signals. attach() and detach() bracket a connection, and both raise
 * a serial number. Work meant for a connection goes through postConnected(), which compares that
 * serial on delivery and drops whatever belongs to an earlier link. As with a real device,
 * services must be discovered before their characteristics.
 */
#include "platform/SimulatedBlePeripheral.h"

#include "platform/SimulatedBleCentral.h"

namespace {

QList<BleCharacteristic> filtered(const QList<BleCharacteristic>& all, const QList<QBluetoothUuid>& filter)
{
    if (filter.isEmpty())
        return all;
    QList<BleCharacteristic> kept;
    for (const auto& c : all) {
        if (filter.contains(c.uuid))
            kept.append(c);
    }
    return kept;
}

}  // namespace

SimulatedBlePeripheral::SimulatedBlePeripheral(SimulatedBleCentral& central, SimulatedKeyboard& keyboard)
    : BlePeripheral(&central), m_central(central), m_keyboard(&keyboard), m_identifier(keyboard.address())
{
    connect(&keyboard, &SimulatedKeyboard::notified, this,
            [this](SimulatedKeyboard::ClientId target, const QBluetoothUuid& uuid, const QByteArray& value) {
                // Lets a notification through only when it is broadcast or addressed to this
                // client, and the characteristic is subscribed.
                if (m_state != State::Connected || (target != SimulatedKeyboard::kEveryClient && target != m_client)
                    || !m_subscribed.contains(uuid) || !m_keyboard)
                    return;
                const auto characteristic = m_keyboard->characteristic(uuid);
                if (!characteristic)
                    return;
                // The subscription was checked when the keyboard sent the value; unsubscribing
                // during the latency does not hold it back.
                postConnected([this, c = *characteristic, value] { emit valueUpdated(c, value, QString()); });
            });
    connect(&keyboard, &SimulatedKeyboard::disconnectRequested, this, [this] {
        // Without a client there is nothing to announce, so a second request in a row emits no
        // second signal.
        if (!detach())
            return;
        m_central.post([this, self = QPointer<SimulatedBlePeripheral>(this)] {
            if (self)
                emit m_central.peripheralDisconnected(this, QStringLiteral("The connection timed out unexpectedly."));
        });
    });
}

// Returns the client to the keyboard, which would otherwise go on counting it as connected.
SimulatedBlePeripheral::~SimulatedBlePeripheral() { detach(); }

void SimulatedBlePeripheral::attach()
{
    if (!m_keyboard)
        return;
    m_client = m_keyboard->attachClient();
    ++m_connection;
    m_state = State::Connected;
    // Cleared here and not in detach(), so services() still shows the last discovery after a
    // disconnect.
    m_services.clear();
    m_subscribed.clear();
}

bool SimulatedBlePeripheral::detach()
{
    const bool wasConnected = m_client != 0;
    if (wasConnected && m_keyboard)
        m_keyboard->detachClient(m_client);
    m_client = 0;
    // Raised here as well as in attach(), so events queued before the disconnect go stale
    // immediately.
    ++m_connection;
    m_state = State::Disconnected;
    m_subscribed.clear();
    return wasConnected;
}

void SimulatedBlePeripheral::postConnected(std::function<void()> event)
{
    // The state alone would not do: after a first attach (serial 1), a detach (2) and a new attach
    // (3), the state is Connected again, but an event queued under serial 1 must not reach the new
    // connection.
    m_central.post([self = QPointer<SimulatedBlePeripheral>(this), serial = m_connection, event = std::move(event)] {
        if (self && self->m_connection == serial && self->m_state == State::Connected)
            event();
    });
}

void SimulatedBlePeripheral::discoverServices(const QList<QBluetoothUuid>& filter)
{
    if (m_state != State::Connected) {
        m_central.post([self = QPointer<SimulatedBlePeripheral>(this)] {
            if (self)
                emit self->servicesDiscovered(notConnectedError());
        });
        return;
    }
    postConnected([this, filter] {
        // Each discovery starts over, with empty characteristic lists that
        // discoverCharacteristics() has to fill again.
        m_services.clear();
        for (const auto& service : m_keyboard->services()) {
            if (filter.isEmpty() || filter.contains(service.uuid))
                m_services.append({service.uuid, {}});
        }
        emit servicesDiscovered(QString());
    });
}

void SimulatedBlePeripheral::discoverCharacteristics(const QBluetoothUuid& service, const QList<QBluetoothUuid>& filter)
{
    // Unlike discoverServices(), a call made without a connection emits nothing.
    postConnected([this, service, filter] {
        for (auto& known : m_services) {
            if (known.uuid != service)
                continue;
            for (const auto& offered : m_keyboard->services()) {
                // Writes into m_services through the reference, so services() shows the result
                // too. A later call replaces the list; it does not add to it.
                if (offered.uuid == service)
                    known.characteristics = filtered(offered.characteristics, filter);
            }
            emit characteristicsDiscovered(known, QString());
            return;
        }
        emit characteristicsDiscovered(BleGattService{service, {}}, QStringLiteral("The service was not discovered."));
    });
}

void SimulatedBlePeripheral::readValue(const BleCharacteristic& characteristic)
{
    postConnected([this, characteristic] {
        // Judged by the properties in the caller's copy, which may be older than an override set
        // on the keyboard.
        if (!(characteristic.properties & BleCharacteristic::Read)) {
            emit valueUpdated(characteristic, {}, QStringLiteral("Reading is not permitted."));
            return;
        }
        emit valueUpdated(characteristic, m_keyboard->read(characteristic.uuid), QString());
    });
}

void SimulatedBlePeripheral::setNotifyValue(const BleCharacteristic& characteristic, bool enabled)
{
    // Applies at once and without a confirming signal. detach() empties the set, so a new
    // connection has to subscribe again.
    if (m_state != State::Connected)
        return;
    if (enabled)
        m_subscribed.insert(characteristic.uuid);
    else
        m_subscribed.remove(characteristic.uuid);
}

void SimulatedBlePeripheral::writeValue(const BleCharacteristic& characteristic, const QByteArray& value,
                                        WriteType type)
{
    const bool withResponse = type == WriteType::WithResponse;
    if (m_state != State::Connected) {
        if (withResponse) {
            m_central.post([self = QPointer<SimulatedBlePeripheral>(this), characteristic] {
                if (self)
                    emit self->valueWritten(characteristic, notConnectedError());
            });
        }
        return;
    }
    postConnected([this, characteristic, value, withResponse] {
        // A slot on valueWritten may disconnect or reconnect, so the client is remembered and
        // compared before the bytes are handed over.
        const SimulatedKeyboard::ClientId client = m_client;
        // The write's confirmation comes before whatever the keyboard answers.
        if (withResponse)
            emit valueWritten(characteristic, QString());
        if (m_keyboard && m_client == client)
            m_keyboard->receive(client, characteristic.uuid, value);
    });
}

int SimulatedBlePeripheral::maximumWriteLength(WriteType type) const
{
    return m_keyboard ? m_keyboard->maximumWriteLength(type == WriteType::WithResponse) : 20;
}

void SimulatedBlePeripheral::readRssi()
{
    postConnected([this] { emit rssiRead(m_keyboard->rssi(), QString()); });
}
