/*
 * Models one remote Bluetooth LE device as a BlePeripheral. Callers see plain values (identifier,
 * name, state, the service list), while requests go by UUID and are mapped to Qt's own service and
 * characteristic objects. The central that made the peripheral feeds it advertisement data and
 * signal strength and asks it to connect or cancel. The battery service can take a separate route,
 * for which the object keeps its own subscription flag and last level.
 */
#pragma once

#include "platform/BlePeripheral.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QLowEnergyCharacteristic>
#include <QPointer>

#include <functional>
#include <optional>

class QLowEnergyController;
class QLowEnergyService;
class QtBleCentral;

// One device through QLowEnergyController and its QLowEnergyService objects.
class QtBlePeripheral final : public BlePeripheral {
    Q_OBJECT
public:
    QtBlePeripheral(QtBleCentral& central, const QBluetoothDeviceInfo& info);
    ~QtBlePeripheral() override;

    QString identifier() const override { return m_info.address().toString(); }
    QString name() const override { return m_info.name(); }
    State state() const override { return m_state; }
    void discoverServices(const QList<QBluetoothUuid>& filter) override;
    QList<BleGattService> services() const override { return m_services; }
    void discoverCharacteristics(const QBluetoothUuid& service, const QList<QBluetoothUuid>& filter) override;
    void readValue(const BleCharacteristic& characteristic) override;
    void setNotifyValue(const BleCharacteristic& characteristic, bool enabled) override;
    void writeValue(const BleCharacteristic& characteristic, const QByteArray& value, WriteType type) override;
    int maximumWriteLength(WriteType type) const override;
    void readRssi() override;

    // Used by the central.
    void updateInfo(const QBluetoothDeviceInfo& info);
    void setLastRssi(int rssi) { m_lastRssi = rssi; }
    void connectDevice();
    void cancelConnection();

private:
    // Gives null for a service that has no Qt object in the hash, so the result needs a check
    // before use.
    QLowEnergyService* serviceObject(const QBluetoothUuid& uuid) const { return m_serviceObjects.value(uuid); }
    QLowEnergyCharacteristic qtCharacteristic(const BleCharacteristic& characteristic) const;
    BleCharacteristic ours(const QLowEnergyService* service, const QLowEnergyCharacteristic& characteristic) const;
    bool isBluezBattery(const BleCharacteristic& characteristic) const;
    void watch(QLowEnergyService* service, const QList<QBluetoothUuid>& filter);
    void later(std::function<void()> event);
    void dropLink();

    // Held by reference, so the central has to outlive every use made of it here.
    QtBleCentral& m_central;
    QBluetoothDeviceInfo m_info;
    QLowEnergyController* m_controller = nullptr;
    State m_state = State::Disconnected;
    QString m_lastError;
    QList<QBluetoothUuid> m_serviceFilter;
    // The value list handed to callers; m_serviceObjects holds the Qt objects for the same kind of
    // UUID key.
    QList<BleGattService> m_services;
    QHash<QBluetoothUuid, QLowEnergyService*> m_serviceObjects;
    bool m_bluezBattery = false;      // 180F is BlueZ's, read through Battery1
    bool m_batterySubscribed = false;
    // Empty means no level is stored, which keeps it distinct from a level of 0.
    std::optional<int> m_lastBattery;
    BleCharacteristic m_lastWrite;    // the last write with response, for its error
    int m_lastRssi = 0;
};
