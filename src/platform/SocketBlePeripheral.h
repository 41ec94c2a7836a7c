#pragma once

#include "platform/BlePeripheral.h"

#include <QJsonObject>

#include <functional>

class SocketBleCentral;

// The simulator's keyboard as a SocketBleCentral sees it.
class SocketBlePeripheral final : public BlePeripheral {
    Q_OBJECT
public:
    SocketBlePeripheral(SocketBleCentral& central, QString identifier);

    QString identifier() const override { return m_identifier; }
    QString name() const override { return m_name; }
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
    void setName(const QString& name) { m_name = name; }
    void setState(State state);
    void setWriteLimits(int withResponse, int withoutResponse);
    // An event of the link ("services", "value", "written", "rssi").
    void handle(const QJsonObject& message);

private:
    BleCharacteristic characteristic(const QString& uuidText) const;
    // Runs `event` from the event loop, never inside the caller.
    void later(std::function<void()> event);

    SocketBleCentral& m_central;
    QString m_identifier;
    QString m_name;
    State m_state = State::Disconnected;
    QList<BleGattService> m_services;         // as discovered, filtered
    QList<BleGattService> m_offered;          // every service of the last discovery, whole
    QList<QList<QBluetoothUuid>> m_serviceFilters;  // of the discoveries asked, in order
    int m_maxWithResponse = 20;
    int m_maxWithoutResponse = 20;
};
