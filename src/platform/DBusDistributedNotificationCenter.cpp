#include "platform/DBusDistributedNotificationCenter.h"

#include <QDBusMessage>

DBusDistributedNotificationCenter::DBusDistributedNotificationCenter(QDBusConnection bus) : m_bus(std::move(bus)) {}

void DBusDistributedNotificationCenter::post(const QString& name)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kInterface), QLatin1String(kMember));
    signal << name;
    // Without a bus nobody listens; the notification is lost, as one nobody observes.
    m_bus.send(signal);
}
