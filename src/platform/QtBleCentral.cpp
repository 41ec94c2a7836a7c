/*
 * Watches the adapter's state, scans for low-energy devices and keeps one peripheral object per
 * address, whether the device came from a scan, a stored identifier or BlueZ's list of connected
 * devices. All three routes end in peripheralFor(), so callers get the same object each time.
 * Connecting and cancelling are passed on to that object, which emits the outcome through this
 * central's signals.
 */
#include "platform/QtBleCentral.h"

#include "platform/BluezDeviceDirectory.h"
#include "platform/QtBlePeripheral.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>

QtBleCentral::QtBleCentral()
    : m_local(new QBluetoothLocalDevice(this)),
      m_agent(new QBluetoothDeviceDiscoveryAgent(this)),
      m_directory(new BluezDeviceDirectory(this))
{
    m_agent->setLowEnergyDiscoveryTimeout(0);  // scan until stopped
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QtBleCentral::onDiscovered);
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { onDiscovered(info); });
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this](QBluetoothDeviceDiscoveryAgent::Error) { updateState(); });
    connect(m_local, &QBluetoothLocalDevice::hostModeStateChanged, this, [this] { updateState(); });
    // The first state is reported from the event loop, never from the constructor.
    QMetaObject::invokeMethod(this, &QtBleCentral::updateState, Qt::QueuedConnection);
}

QtBleCentral::~QtBleCentral() { m_agent->stop(); }

// Derives the state afresh from the adapter, so host mode changes and scan errors can share it.
// Repeated states are dropped, and a running scan is stopped before a state other than PoweredOn
// is announced.
void QtBleCentral::updateState()
{
    State state = State::PoweredOn;
    if (!m_local->isValid())
        state = State::Unsupported;
    else if (m_local->hostMode() == QBluetoothLocalDevice::HostPoweredOff)
        state = State::PoweredOff;
    const bool first = m_state == State::Unknown;
    if (!first && state == m_state)
        return;
    m_state = state;
    if (state != State::PoweredOn && m_agent->isActive())
        m_agent->stop();
    emit stateChanged(state);
}

void QtBleCentral::startScan(const QList<QBluetoothUuid>& services)
{
    // Before the first updateState() has run, m_state is still Unknown, so a scan asked for that
    // early is ignored; wait for stateChanged.
    if (m_state != State::PoweredOn)
        return;
    m_scanFilter = services;
    // Each scan reports its devices anew, even those an earlier scan already reported.
    m_reported.clear();
    if (m_agent->isActive())
        m_agent->stop();
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleCentral::stopScan() { m_agent->stop(); }

bool QtBleCentral::isScanning() const { return m_agent->isActive(); }

void QtBleCentral::onDiscovered(const QBluetoothDeviceInfo& info)
{
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const QString address = info.address().toString().toUpper();
    // Done before the filter and the repeat check, so the signal strength stays current for
    // devices already reported or not matching.
    QtBlePeripheral* peripheral = peripheralFor(info);
    peripheral->setLastRssi(info.rssi());
    if (m_reported.contains(address))
        return;
    const QList<QBluetoothUuid> advertised = info.serviceUuids();
    if (!m_scanFilter.isEmpty()
        && std::none_of(advertised.begin(), advertised.end(), [this](const auto& u) { return m_scanFilter.contains(u); }))
        return;  // a later update may still bring the service list
    // Marked only once it passes the filter. A device first seen without its services is held
    // back, and the update that brings a matching one reports it, once per scan.
    m_reported.insert(address);
    emit peripheralDiscovered(peripheral, BleAdvertisement{info.name(), advertised, info.rssi()});
}

QtBlePeripheral* QtBleCentral::peripheralFor(const QBluetoothDeviceInfo& info)
{
    const QString address = info.address().toString().toUpper();
    // A new address gets a null entry that is filled at once through the reference. Entries are
    // never removed, so the pointer for an address does not change.
    QtBlePeripheral*& peripheral = m_peripherals[address];
    if (!peripheral)
        peripheral = new QtBlePeripheral(*this, info);
    else if (!info.name().isEmpty())
        peripheral->updateInfo(info);
    return peripheral;
}

QList<BlePeripheral*> QtBleCentral::retrievePeripherals(const QStringList& identifiers)
{
    QList<BlePeripheral*> found;
    for (const auto& id : identifiers) {
        const QBluetoothAddress address(id);
        // An identifier that is not an address is skipped, so the result can be shorter than the
        // request and its positions need not match.
        if (address.isNull())
            continue;
        const auto known = m_directory->device(address.toString());
        QBluetoothDeviceInfo info(address, known ? known->name : QString(), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        found.append(peripheralFor(info));
    }
    return found;
}

QList<BlePeripheral*> QtBleCentral::retrieveConnectedPeripherals(const QList<QBluetoothUuid>& services)
{
    QList<BlePeripheral*> found;
    for (const auto& device : m_directory->devices()) {
        if (!device.connected)
            continue;
        if (!services.isEmpty()
            && std::none_of(device.services.begin(), device.services.end(), [&](const auto& u) { return services.contains(u); }))
            continue;
        QBluetoothDeviceInfo info(QBluetoothAddress(device.address), device.name, 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        found.append(peripheralFor(info));
    }
    m_directory->refresh();
    return found;
}

void QtBleCentral::connectPeripheral(BlePeripheral* peripheral)
{
    // The search acts only on peripherals made here and yields the concrete type without a cast;
    // an unknown pointer is ignored.
    for (auto* p : std::as_const(m_peripherals)) {
        if (p == peripheral)
            p->connectDevice();
    }
}

void QtBleCentral::cancelPeripheralConnection(BlePeripheral* peripheral)
{
    for (auto* p : std::as_const(m_peripherals)) {
        if (p == peripheral)
            p->cancelConnection();
    }
}
