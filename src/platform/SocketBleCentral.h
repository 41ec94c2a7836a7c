#pragma once

#include "platform/BleCentral.h"
#include "platform/KeyboardSimWire.h"

#include <QJsonObject>
#include <QPointer>

#include <optional>

class QLocalSocket;
class Scheduler;
class SocketBlePeripheral;

// The central of SocketBleTransport: one connection to the simulator. Without a
// simulator to talk to it reports PoweredOff and tries again every 2 s; a simulator
// served by another user is refused (Unauthorized).
class SocketBleCentral final : public BleCentral {
    Q_OBJECT
public:
    SocketBleCentral(QString socketPath, Scheduler& scheduler);
    ~SocketBleCentral() override;

    State state() const override { return m_state; }
    void startScan(const QList<QBluetoothUuid>& services) override;
    void stopScan() override;
    bool isScanning() const override { return m_scanning; }
    QList<BlePeripheral*> retrievePeripherals(const QStringList& identifiers) override;
    QList<BlePeripheral*> retrieveConnectedPeripherals(const QList<QBluetoothUuid>& services) override;
    void connectPeripheral(BlePeripheral* peripheral) override;
    void cancelPeripheralConnection(BlePeripheral* peripheral) override;

    // Used by the peripheral.
    void send(const QJsonObject& message);
    Scheduler& scheduler() const { return m_scheduler; }

private:
    void open();
    void onConnected();
    void onGone();
    void readLines();
    void handle(const QJsonObject& message);
    void setDevice(const QJsonObject& json);
    void setState(State state);
    void reportScanResult();

    QString m_path;
    Scheduler& m_scheduler;
    QLocalSocket* m_socket;
    QByteArray m_buffer;
    State m_state = State::Unknown;
    bool m_stateReported = false;
    bool m_scanning = false;
    bool m_reported = false;
    QList<QBluetoothUuid> m_scanFilter;
    std::optional<KeyboardSimWire::Device> m_device;
    SocketBlePeripheral* m_peripheral = nullptr;
};
