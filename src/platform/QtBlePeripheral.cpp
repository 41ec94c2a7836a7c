#include "platform/QtBlePeripheral.h"

#include "platform/BluezDeviceDirectory.h"
#include "platform/KeyboardGatt.h"
#include "platform/QtBleCentral.h"

#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>

namespace {

constexpr int kAttHeader = 3;
// Used while no MTU is known: 23 - 3 = 20 bytes.
constexpr int kMinimumWrite = 20;  // the default ATT MTU of 23 less the header

QBluetoothUuid batteryService() { return KeyboardGatt::uuid(KeyboardGatt::kBatteryService); }
QBluetoothUuid batteryLevel() { return KeyboardGatt::uuid(KeyboardGatt::kBatteryLevelCharacteristic); }

}  // namespace

QtBlePeripheral::QtBlePeripheral(QtBleCentral& central, const QBluetoothDeviceInfo& info)
    : BlePeripheral(&central), m_central(central), m_info(info)
{
    // BlueZ's battery, when it holds the battery service: its changes become notifications.
    connect(&central.directory(), &BluezDeviceDirectory::refreshed, this, [this] {
        // The directory's signal is not tied to this device, so the handler must check that the
        // battery comes from BlueZ, that the link is up and that the level differs from the last
        // one.
        if (!m_bluezBattery || m_state != State::Connected)
            return;
        const auto device = m_central.directory().device(identifier());
        if (!device || !device->battery || device->battery == m_lastBattery)
            return;
        // Remembered even without a subscriber, so a later subscription hears only of changes made
        // after this one.
        m_lastBattery = device->battery;
        if (m_batterySubscribed)
            emit valueUpdated({batteryService(), batteryLevel(), BleCharacteristic::Read | BleCharacteristic::Notify},
                              QByteArray(1, static_cast<char>(*device->battery)), QString());
    });
}

QtBlePeripheral::~QtBlePeripheral() = default;

// While a link is being made, is up or is closing, m_info stays as the controller was given it.
void QtBlePeripheral::updateInfo(const QBluetoothDeviceInfo& info)
{
    if (m_state == State::Disconnected)
        m_info = info;
}

// Queues an event so that a caller never receives the signal inside its own request. With this
// object as the context, Qt drops the event if the peripheral is destroyed first.
void QtBlePeripheral::later(std::function<void()> event)
{
    QMetaObject::invokeMethod(this, [event = std::move(event)] { event(); }, Qt::QueuedConnection);
}

void QtBlePeripheral::connectDevice()
{
    if (m_state == State::Connected || m_state == State::Connecting)
        return;
    // A link still closing is abandoned here. Its signals are cut, so its late disconnected()
    // cannot be taken for the end of the new link.
    dropLink();
    m_state = State::Connecting;
    m_lastError.clear();
    m_controller = QLowEnergyController::createCentral(m_info, this);
    connect(m_controller, &QLowEnergyController::connected, this, [this] {
        m_state = State::Connected;
        emit m_central.peripheralConnected(this);
    });
    connect(m_controller, &QLowEnergyController::errorOccurred, this, [this](QLowEnergyController::Error) {
        // Read before dropLink() clears m_controller. Once connected, an error is only stored, and
        // the disconnected handler gives it as the reason.
        m_lastError = m_controller->errorString();
        if (m_state == State::Connecting) {
            // Copied because a receiver that reconnects at once clears m_lastError.
            const QString error = m_lastError;
            dropLink();
            emit m_central.peripheralConnectFailed(this, error);
        }
    });
    connect(m_controller, &QLowEnergyController::disconnected, this, [this] {
        // Must be read before dropLink() resets the state. A requested disconnect reports an empty
        // error; a lost link reports the stored error or a general text.
        const bool asked = m_state == State::Disconnecting;
        const QString error = asked ? QString() : (m_lastError.isEmpty() ? QStringLiteral("The connection was lost.") : m_lastError);
        dropLink();
        emit m_central.peripheralDisconnected(this, error);
    });
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, [this] {
        // Services are listed with no characteristics yet; discoverCharacteristics() fills in each
        // entry.
        m_services.clear();
        m_bluezBattery = false;
        const auto found = m_controller->services();
        for (const auto& uuid : found) {
            if (m_serviceFilter.isEmpty() || m_serviceFilter.contains(uuid))
                m_services.append({uuid, {}});
        }
        // BlueZ claims the battery service for itself; offer its Battery1 value instead.
        const auto device = m_central.directory().device(identifier());
        if (!found.contains(batteryService()) && device && device->battery
            && (m_serviceFilter.isEmpty() || m_serviceFilter.contains(batteryService()))) {
            m_bluezBattery = true;
            m_lastBattery = device->battery;
            m_services.append({batteryService(), {}});
        }
        emit servicesDiscovered(QString());
    });
    m_controller->connectToDevice();
}

void QtBlePeripheral::cancelConnection()
{
    if (!m_controller || m_state == State::Disconnected)
        return;
    // dropLink() cuts the controller's signals, so no disconnected() will arrive for an attempt
    // given up; the report is queued by hand.
    if (m_state == State::Connecting) {
        dropLink();
        later([this] { emit m_central.peripheralDisconnected(this, QString()); });
        return;
    }
    m_state = State::Disconnecting;
    m_controller->disconnectFromDevice();
}

// Brings the object back to Disconnected from any state and emits nothing, leaving the report to
// the caller. Service objects go first, since they belong to the controller's link.
void QtBlePeripheral::dropLink()
{
    m_state = State::Disconnected;
    qDeleteAll(m_serviceObjects);
    m_serviceObjects.clear();
    m_batterySubscribed = false;
    if (m_controller) {
        m_controller->disconnect(this);
        // Deleted later because this also runs inside the controller's own signal handlers, where
        // deleting it at once would pull it from under the emitting call.
        m_controller->deleteLater();
        m_controller = nullptr;
    }
}

void QtBlePeripheral::discoverServices(const QList<QBluetoothUuid>& filter)
{
    if (m_state != State::Connected || !m_controller) {
        later([this] { emit servicesDiscovered(notConnectedError()); });
        return;
    }
    m_serviceFilter = filter;
    m_controller->discoverServices();
}

void QtBlePeripheral::discoverCharacteristics(const QBluetoothUuid& service, const QList<QBluetoothUuid>& filter)
{
    if (m_state != State::Connected || !m_controller) {
        later([this, service] { emit characteristicsDiscovered({service, {}}, notConnectedError()); });
        return;
    }
    if (service == batteryService() && m_bluezBattery) {
        later([this, filter] {
            BleGattService battery{batteryService(), {}};
            if (filter.isEmpty() || filter.contains(batteryLevel()))
                battery.characteristics.append({batteryService(), batteryLevel(), BleCharacteristic::Read | BleCharacteristic::Notify});
            for (auto& s : m_services) {
                if (s.uuid == batteryService())
                    s = battery;
            }
            emit characteristicsDiscovered(battery, QString());
        });
        return;
    }
    // One service object is kept per service for the life of the link, and later reads and writes
    // find it there.
    QLowEnergyService* object = serviceObject(service);
    if (!object) {
        object = m_controller->createServiceObject(service, this);
        if (!object) {
            later([this, service] { emit characteristicsDiscovered({service, {}}, QStringLiteral("The service was not discovered.")); });
            return;
        }
        m_serviceObjects.insert(service, object);
    }
    // Connected before discoverDetails(), so that no state change is missed.
    watch(object, filter);
    object->discoverDetails();
}

void QtBlePeripheral::watch(QLowEnergyService* service, const QList<QBluetoothUuid>& filter)
{
    // Removes the connections of an earlier discovery; otherwise each value would be emitted
    // twice, and the old filter would still apply.
    service->disconnect(this);
    connect(service, &QLowEnergyService::stateChanged, this, [this, service, filter](QLowEnergyService::ServiceState s) {
        if (s != QLowEnergyService::RemoteServiceDiscovered)
            return;
        BleGattService result{service->serviceUuid(), {}};
        for (const auto& c : service->characteristics()) {
            if (filter.isEmpty() || filter.contains(c.uuid()))
                result.characteristics.append(ours(service, c));
        }
        // Replaces the bare entry from service discovery with one that has its characteristics.
        for (auto& known : m_services) {
            if (known.uuid == result.uuid)
                known = result;
        }
        emit characteristicsDiscovered(result, QString());
    });
    connect(service, &QLowEnergyService::characteristicChanged, this,
            [this, service](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                emit valueUpdated(ours(service, c), value, QString());
            });
    connect(service, &QLowEnergyService::characteristicRead, this,
            [this, service](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                emit valueUpdated(ours(service, c), value, QString());
            });
    connect(service, &QLowEnergyService::characteristicWritten, this,
            [this, service](const QLowEnergyCharacteristic& c, const QByteArray&) {
                emit valueWritten(ours(service, c), QString());
            });
    connect(service, &QLowEnergyService::errorOccurred, this, [this, service](QLowEnergyService::ServiceError error) {
        // Qt's error does not name the characteristic. A failed write is put down to the last
        // write with response on this service; a failed read can name only the service.
        if (error == QLowEnergyService::CharacteristicWriteError && m_lastWrite.service == service->serviceUuid())
            emit valueWritten(m_lastWrite, QStringLiteral("The write failed."));
        else if (error == QLowEnergyService::CharacteristicReadError)
            emit valueUpdated({service->serviceUuid(), {}, {}}, {}, QStringLiteral("The read failed."));
    });
}

BleCharacteristic QtBlePeripheral::ours(const QLowEnergyService* service, const QLowEnergyCharacteristic& c) const
{
    // Qt's property bits are those of the core specification, as ours are.
    return {service->serviceUuid(), c.uuid(), BleCharacteristic::Properties::fromInt(static_cast<int>(c.properties()) & 0xFF)};
}

// Gives an invalid characteristic when the service has no object yet, so callers need to test
// isValid().
QLowEnergyCharacteristic QtBlePeripheral::qtCharacteristic(const BleCharacteristic& characteristic) const
{
    const QLowEnergyService* service = serviceObject(characteristic.service);
    return service ? service->characteristic(characteristic.uuid) : QLowEnergyCharacteristic();
}

bool QtBlePeripheral::isBluezBattery(const BleCharacteristic& characteristic) const
{
    return m_bluezBattery && characteristic.service == batteryService() && characteristic.uuid == batteryLevel();
}

void QtBlePeripheral::readValue(const BleCharacteristic& characteristic)
{
    if (isBluezBattery(characteristic)) {
        later([this, characteristic] {
            const auto device = m_central.directory().device(identifier());
            // Falls back on the last level seen when BlueZ no longer lists the device or its
            // battery.
            const auto battery = device && device->battery ? device->battery : m_lastBattery;
            if (battery)
                emit valueUpdated(characteristic, QByteArray(1, static_cast<char>(*battery)), QString());
        });
        // Asks for a newer level; if it differs, the constructor's handler passes it to a
        // subscriber.
        m_central.directory().refresh();
        return;
    }
    QLowEnergyService* service = serviceObject(characteristic.service);
    const QLowEnergyCharacteristic c = qtCharacteristic(characteristic);
    if (m_state != State::Connected || !service || !c.isValid()) {
        later([this, characteristic] { emit valueUpdated(characteristic, {}, notConnectedError()); });
        return;
    }
    service->readCharacteristic(c);
}

void QtBlePeripheral::setNotifyValue(const BleCharacteristic& characteristic, bool enabled)
{
    if (isBluezBattery(characteristic)) {
        m_batterySubscribed = enabled;
        return;
    }
    QLowEnergyService* service = serviceObject(characteristic.service);
    const QLowEnergyCharacteristic c = qtCharacteristic(characteristic);
    if (!service || !c.isValid())
        return;
    const QLowEnergyDescriptor cccd = c.clientCharacteristicConfiguration();
    // Without this descriptor the device cannot be told to send changes, so the request is dropped
    // without a signal.
    if (!cccd.isValid())
        return;
    // Indications are chosen only where notifications are not offered; a characteristic with both
    // gets notifications.
    const bool indicateOnly = !(c.properties() & QLowEnergyCharacteristic::Notify)
                              && (c.properties() & QLowEnergyCharacteristic::Indicate);
    service->writeDescriptor(cccd, !enabled         ? QLowEnergyCharacteristic::CCCDDisable
                                   : indicateOnly ? QLowEnergyCharacteristic::CCCDEnableIndication
                                                  : QLowEnergyCharacteristic::CCCDEnableNotification);
}

void QtBlePeripheral::writeValue(const BleCharacteristic& characteristic, const QByteArray& value, WriteType type)
{
    QLowEnergyService* service = serviceObject(characteristic.service);
    const QLowEnergyCharacteristic c = qtCharacteristic(characteristic);
    const bool withResponse = type == WriteType::WithResponse;
    if (m_state != State::Connected || !service || !c.isValid()) {
        // Only a write with response has an outcome to report; the other kind is dropped silently
        // when there is no link.
        if (withResponse)
            later([this, characteristic] { emit valueWritten(characteristic, notConnectedError()); });
        return;
    }
    if (withResponse)
        m_lastWrite = characteristic;
    service->writeCharacteristic(c, value,
                                 withResponse ? QLowEnergyService::WriteWithResponse : QLowEnergyService::WriteWithoutResponse);
}

int QtBlePeripheral::maximumWriteLength(WriteType type) const
{
    // A write with response may be a long write; without one it fits one ATT packet.
    const int mtu = m_controller ? m_controller->mtu() : -1;
    // An MTU of 247 gives 244 bytes for a write without response, and an unknown MTU of -1 gives
    // 20. With response the result is at least 512.
    const int single = mtu > kAttHeader ? mtu - kAttHeader : kMinimumWrite;
    return type == WriteType::WithResponse ? std::max(single, 512) : single;
}

// Needs no connection: the answer is queued in every state and carries no error.
void QtBlePeripheral::readRssi()
{
    // Qt 6.4 cannot read the signal strength of a connected device: the last value
    // a scan reported is given instead.
    later([this] { emit rssiRead(m_lastRssi, QString()); });
}
