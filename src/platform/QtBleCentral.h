#pragma once

#include "platform/BleCentral.h"

#include <QHash>
#include <QSet>

class BluezDeviceDirectory;
class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QBluetoothLocalDevice;
class QtBlePeripheral;

// The central of QtBleTransport: the default adapter (QBluetoothLocalDevice),
// scanning with QBluetoothDeviceDiscoveryAgent, and devices the system holds
// connected from BlueZ over D-Bus.
class QtBleCentral final : public BleCentral {
    Q_OBJECT
public:
    QtBleCentral();
    ~QtBleCentral() override;

    State state() const override { return m_state; }
    void startScan(const QList<QBluetoothUuid>& services) override;
    void stopScan() override;
    bool isScanning() const override;
    QList<BlePeripheral*> retrievePeripherals(const QStringList& identifiers) override;
    // From BlueZ's last answer; each call also asks BlueZ again for the next one.
    QList<BlePeripheral*> retrieveConnectedPeripherals(const QList<QBluetoothUuid>& services) override;
    void connectPeripheral(BlePeripheral* peripheral) override;
    void cancelPeripheralConnection(BlePeripheral* peripheral) override;

    // Used by the peripherals.
    BluezDeviceDirectory& directory() const { return *m_directory; }

private:
    QtBlePeripheral* peripheralFor(const QBluetoothDeviceInfo& info);
    void onDiscovered(const QBluetoothDeviceInfo& info);
    void updateState();

    QBluetoothLocalDevice* m_local;
    QBluetoothDeviceDiscoveryAgent* m_agent;
    BluezDeviceDirectory* m_directory;
    State m_state = State::Unknown;
    QList<QBluetoothUuid> m_scanFilter;
    QSet<QString> m_reported;
    QHash<QString, QtBlePeripheral*> m_peripherals;  // by upper-case address
};
