#pragma once

#include "app/settings/KeyboardLinkStatus.h"

class QivletBLEManager;

// The device card's view of the application's one keyboard link.
class BleKeyboardLinkStatus final : public KeyboardLinkStatus {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit BleKeyboardLinkStatus(QivletBLEManager& link, QObject* parent = nullptr);

    bool isConnected() const override;
    std::optional<QString> deviceName() const override;
    int batteryLevel() const override;

private:
    QivletBLEManager& m_link;
};
