#pragma once

#include "platform/BleAdvertisement.h"

#include <QBluetoothUuid>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class BlePeripheral;

// The Bluetooth LE central: the adapter's state, scanning, the devices the system
// knows or holds connected, and connections. Made by a BleTransport. Like the
// peripherals it reports, it never blocks and signals on its own thread (the GUI
// thread), never from within the call that caused the signal.
//
// Soon after creation stateChanged() reports the first state; nothing should be
// asked of the central before it is PoweredOn.
class BleCentral : public QObject {
    Q_OBJECT
public:
    enum class State { Unknown, Resetting, Unsupported, Unauthorized, PoweredOff, PoweredOn };

    using QObject::QObject;

    virtual State state() const = 0;

    // Scans for peripherals advertising any of `services` (every peripheral when
    // empty). Each peripheral is reported once per scan.
    virtual void startScan(const QList<QBluetoothUuid>& services) = 0;
    virtual void stopScan() = 0;
    virtual bool isScanning() const = 0;

    // Peripherals the system knows under these identifiers, whether in range or not.
    virtual QList<BlePeripheral*> retrievePeripherals(const QStringList& identifiers) = 0;
    // Peripherals connected to the system (by any program) that offer any of `services`.
    virtual QList<BlePeripheral*> retrieveConnectedPeripherals(const QList<QBluetoothUuid>& services) = 0;

    // A connect request stays pending until it succeeds or fails; there is no
    // time-out. Cancelling disconnects a connected peripheral or drops the request.
    virtual void connectPeripheral(BlePeripheral* peripheral) = 0;
    virtual void cancelPeripheralConnection(BlePeripheral* peripheral) = 0;

signals:
    void stateChanged(BleCentral::State state);
    void peripheralDiscovered(BlePeripheral* peripheral, const BleAdvertisement& advertisement);
    void peripheralConnected(BlePeripheral* peripheral);
    void peripheralConnectFailed(BlePeripheral* peripheral, const QString& error);
    // `error` is empty after cancelPeripheralConnection().
    void peripheralDisconnected(BlePeripheral* peripheral, const QString& error);
};
