#pragma once

#include <QBluetoothUuid>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// What BlueZ knows of the devices over D-Bus (org.bluez, Device1 and Battery1):
// which are connected to the system, with which services, and their battery
// where BlueZ holds the battery service itself (Qt then does not see it). The
// answers come from a cache that refresh() renews asynchronously, so that asking
// never blocks; without BlueZ on the system bus the cache stays empty.
class BluezDeviceDirectory : public QObject {
    Q_OBJECT
public:
    struct Device {
        QString address;
        QString name;
        bool connected = false;
        QList<QBluetoothUuid> services;
        std::optional<int> battery;  // percent, from Battery1
    };

    explicit BluezDeviceDirectory(QObject* parent = nullptr);

    void refresh();
    QList<Device> devices() const { return m_devices.values(); }
    std::optional<Device> device(const QString& address) const;

signals:
    void refreshed();

private:
    QHash<QString, Device> m_devices;  // by upper-case address
    bool m_pending = false;
};
