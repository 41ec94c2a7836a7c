#pragma once

#include "platform/DistributedNotificationCenter.h"

#include <QDBusConnection>

// Each notification is the signal "posted" of the interface
// "lab.morvu.qivletconfig.DistributedNotifications" on the user's session bus,
// with the name as its one argument; listeners match on interface and member.
class DBusDistributedNotificationCenter final : public DistributedNotificationCenter {
public:
    explicit DBusDistributedNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus());

    void post(const QString& name) override;

    static constexpr const char* kPath = "/lab/morvu/qivletconfig/DistributedNotifications";
    static constexpr const char* kInterface = "lab.morvu.qivletconfig.DistributedNotifications";
    static constexpr const char* kMember = "posted";

private:
    QDBusConnection m_bus;
};
