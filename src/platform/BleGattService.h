#pragma once

#include "platform/BleCharacteristic.h"

#include <QList>

// A service of a peripheral with the characteristics it offers.
struct BleGattService {
    QBluetoothUuid uuid;
    QList<BleCharacteristic> characteristics;
};
