#pragma once

#include "platform/BleTransport.h"

// Bluetooth LE through Qt Bluetooth (BlueZ on Linux).
class QtBleTransport final : public BleTransport {
public:
    // Linux has no per-program Bluetooth permission: always allowed.
    Authorization authorization() const override { return Authorization::AllowedAlways; }
    std::unique_ptr<BleCentral> createCentral() override;
    QString description() const override { return QStringLiteral("bluetooth"); }
};
