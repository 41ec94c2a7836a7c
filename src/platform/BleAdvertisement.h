#pragma once

#include <QBluetoothUuid>
#include <QList>
#include <QString>

// What a scan reports of a peripheral besides the peripheral itself.
struct BleAdvertisement {
    QString localName;                   // empty when not advertised
    QList<QBluetoothUuid> serviceUuids;  // advertised services
    int rssi = 0;                        // dBm
};
