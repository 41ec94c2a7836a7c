#pragma once

#include "platform/BleCharacteristic.h"
#include "platform/BleGattService.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

// One Bluetooth LE peripheral as a central sees it. Peripherals belong to the
// central that reported them and live as long as it does; the same device always
// gives the same object. Connecting and disconnecting go through the central.
//
// Nothing blocks: every operation returns at once and its outcome arrives as a
// signal, on the thread the central lives on (the GUI thread), never from within
// the call that caused it. Error texts are empty when nothing went wrong.
class BlePeripheral : public QObject {
    Q_OBJECT
public:
    enum class State { Disconnected, Connecting, Connected, Disconnecting };
    enum class WriteType { WithResponse, WithoutResponse };

    using QObject::QObject;

    // A stable identifier of the device: its Bluetooth address text on Linux.
    virtual QString identifier() const = 0;
    // The device's name, empty when it has none.
    virtual QString name() const = 0;
    virtual State state() const = 0;

    // Service discovery, restricted to `filter` unless it is empty.
    virtual void discoverServices(const QList<QBluetoothUuid>& filter) = 0;
    // The services found by the last discovery.
    virtual QList<BleGattService> services() const = 0;
    // Characteristics of one discovered service, restricted to `filter` unless empty.
    virtual void discoverCharacteristics(const QBluetoothUuid& service, const QList<QBluetoothUuid>& filter) = 0;

    // The value arrives through valueUpdated().
    virtual void readValue(const BleCharacteristic& characteristic) = 0;
    // Subscribes to (or leaves) the characteristic's notifications; they arrive
    // through valueUpdated().
    virtual void setNotifyValue(const BleCharacteristic& characteristic, bool enabled) = 0;
    // A write with response is confirmed by valueWritten(); one without is not.
    virtual void writeValue(const BleCharacteristic& characteristic, const QByteArray& value, WriteType type) = 0;
    // The longest value one write of that type can carry on this connection.
    virtual int maximumWriteLength(WriteType type) const = 0;
    // The signal strength arrives through rssiRead().
    virtual void readRssi() = 0;

protected:
    // The error every operation reports while the peripheral is not connected.
    static QString notConnectedError() { return QStringLiteral("The peripheral is not connected."); }

signals:
    void servicesDiscovered(const QString& error);
    void characteristicsDiscovered(const BleGattService& service, const QString& error);
    void valueUpdated(const BleCharacteristic& characteristic, const QByteArray& value, const QString& error);
    void valueWritten(const BleCharacteristic& characteristic, const QString& error);
    void rssiRead(int rssi, const QString& error);
};
