#pragma once

#include <QBluetoothUuid>
#include <QFlags>

// One characteristic of a peripheral's service, as discovery reports it. The
// property bits are those of the Bluetooth core specification.
struct BleCharacteristic {
    enum Property : quint8 {
        Broadcast = 0x01,
        Read = 0x02,
        WriteWithoutResponse = 0x04,
        Write = 0x08,
        Notify = 0x10,
        Indicate = 0x20,
    };
    Q_DECLARE_FLAGS(Properties, Property)

    QBluetoothUuid service;
    QBluetoothUuid uuid;
    Properties properties;

    bool isValid() const { return !uuid.isNull(); }
    bool operator==(const BleCharacteristic& other) const
    {
        return service == other.service && uuid == other.uuid && properties == other.properties;
    }
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BleCharacteristic::Properties)
