/*
 * Presents a QivletBLEManager as a KeyboardLinkStatus: each getter asks the manager at the time of
 * the call, so no copy here can go stale.
 */
#include "app/settings/BleKeyboardLinkStatus.h"

#include "keyboard/QivletBLEManager.h"

BleKeyboardLinkStatus::BleKeyboardLinkStatus(QivletBLEManager& link, QObject* parent)
    : KeyboardLinkStatus(parent), m_link(link)
{
    // Three separate signals feed the single changed(), which does not tell a listener which value
    // moved.
    connect(&m_link, &QivletBLEManager::isConnectedChanged, this, &KeyboardLinkStatus::changed);
    connect(&m_link, &QivletBLEManager::deviceNameChanged, this, &KeyboardLinkStatus::changed);
    connect(&m_link, &QivletBLEManager::batteryLevelChanged, this, &KeyboardLinkStatus::changed);
}

bool BleKeyboardLinkStatus::isConnected() const { return m_link.isConnected(); }

std::optional<QString> BleKeyboardLinkStatus::deviceName() const { return m_link.knownDeviceName(); }

int BleKeyboardLinkStatus::batteryLevel() const { return m_link.batteryLevel(); }
