#pragma once

#include "platform/BlePeripheral.h"
#include "platform/SimulatedKeyboard.h"

#include <QPointer>
#include <QSet>

class SimulatedBleCentral;

// A simulated keyboard as one central sees it. Each connection attaches a new
// client to the keyboard.
class SimulatedBlePeripheral final : public BlePeripheral {
    Q_OBJECT
public:
    SimulatedBlePeripheral(SimulatedBleCentral& central, SimulatedKeyboard& keyboard);
    ~SimulatedBlePeripheral() override;

    QString identifier() const override { return m_identifier; }
    QString name() const override { return m_keyboard ? m_keyboard->name() : QString(); }
    State state() const override { return m_state; }
    void discoverServices(const QList<QBluetoothUuid>& filter) override;
    QList<BleGattService> services() const override { return m_services; }
    void discoverCharacteristics(const QBluetoothUuid& service, const QList<QBluetoothUuid>& filter) override;
    void readValue(const BleCharacteristic& characteristic) override;
    void setNotifyValue(const BleCharacteristic& characteristic, bool enabled) override;
    void writeValue(const BleCharacteristic& characteristic, const QByteArray& value, WriteType type) override;
    int maximumWriteLength(WriteType type) const override;
    void readRssi() override;

    SimulatedKeyboard* keyboard() const { return m_keyboard; }
    bool isSubscribed(const QBluetoothUuid& characteristic) const { return m_subscribed.contains(characteristic); }

    // Used by the central.
    void setConnecting() { m_state = State::Connecting; }
    void setDisconnecting() { m_state = State::Disconnecting; }
    void attach();
    // Ends the connection's state; false when there was none.
    bool detach();

private:
    // Posts `event` to run only if this connection still stands when it is delivered.
    void postConnected(std::function<void()> event);

    SimulatedBleCentral& m_central;
    QPointer<SimulatedKeyboard> m_keyboard;
    QString m_identifier;
    State m_state = State::Disconnected;
    SimulatedKeyboard::ClientId m_client = 0;
    quint64 m_connection = 0;  // serial of the current connection
    QList<BleGattService> m_services;
    QSet<QBluetoothUuid> m_subscribed;
};
