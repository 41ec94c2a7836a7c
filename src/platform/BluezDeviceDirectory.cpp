/*
 * Keeps a snapshot of BlueZ's devices by asking its object manager for everything in one
 * asynchronous call and replacing the whole cache with the answer. The constructor starts the
 * first call; lookups read the cache alone, so they find nothing until a reply has arrived.
 */
#include "platform/BluezDeviceDirectory.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMetaType>
#include <QVariantMap>

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

}  // namespace

Q_DECLARE_METATYPE(InterfaceMap)
Q_DECLARE_METATYPE(ManagedObjects)

BluezDeviceDirectory::BluezDeviceDirectory(QObject* parent) : QObject(parent)
{
    // Qt can only unpack the nested maps of the reply into types it knows, so both are registered
    // before the first call.
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();
    refresh();
}

std::optional<BluezDeviceDirectory::Device> BluezDeviceDirectory::device(const QString& address) const
{
    // The keys are stored in upper case, so an address in either case is found.
    const auto it = m_devices.constFind(address.toUpper());
    return it == m_devices.constEnd() ? std::nullopt : std::optional<Device>(*it);
}

void BluezDeviceDirectory::refresh()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // A refresh asked for while one is pending is dropped, not queued, and the pending reply
    // answers for both.
    if (m_pending || !bus.isConnected())
        return;
    m_pending = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
        QStringLiteral("GetManagedObjects"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Cleared before the error check, so that a failed call does not block later ones.
        m_pending = false;
        const QDBusPendingReply<ManagedObjects> reply = *w;
        // An error keeps the earlier cache and emits nothing.
        if (reply.isError())
            return;  // no BlueZ: nothing known
        QHash<QString, Device> devices;
        const ManagedObjects objects = reply.value();
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            const QVariantMap device = it.value().value(QStringLiteral("org.bluez.Device1"));
            // Objects without the device interface, such as adapters, give an empty map here.
            if (device.isEmpty())
                continue;
            Device d;
            d.address = device.value(QStringLiteral("Address")).toString().toUpper();
            d.name = device.value(QStringLiteral("Name")).toString();
            d.connected = device.value(QStringLiteral("Connected")).toBool();
            for (const auto& uuid : device.value(QStringLiteral("UUIDs")).toStringList())
                d.services.append(QBluetoothUuid(QUuid::fromString(uuid)));
            const QVariantMap battery = it.value().value(QStringLiteral("org.bluez.Battery1"));
            if (battery.contains(QStringLiteral("Percentage")))
                d.battery = battery.value(QStringLiteral("Percentage")).toInt();
            devices.insert(d.address, d);
        }
        // Replaced before the signal, so that slots already read the new devices.
        m_devices = devices;
        emit refreshed();
    });
}
