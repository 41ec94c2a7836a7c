/*
 * Subscribes to the portal's change signal, then asks for the current value without blocking.
 * Answers and signals both pass through unwrap() before valueChanged is emitted. A failed ReadOne
 * may lead to one further call with Read; other errors end in unavailable. Once a matching signal
 * has arrived, a late answer to the read is dropped.
 */
#include "ui/PortalSetting.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

PortalSetting::PortalSetting(const QDBusConnection& connection, const QString& nameSpace, const QString& key,
                             QObject* parent)
    : QObject(parent), m_connection(connection), m_namespace(nameSpace), m_key(key)
{
    if (!m_connection.isConnected())
        return;
    // Subscribed before the read is sent, so that a change made between the two is not missed.
    m_connection.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                         QStringLiteral("SettingChanged"), this,
                         SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(QStringLiteral("ReadOne"));
}

// The portal wraps the value in one variant (ReadOne) or two (the older Read).
QVariant PortalSetting::unwrap(QVariant value)
{
    // Peels one layer a pass and stops at the first plain value: a number inside two variants
    // takes two passes, and the third leaves the loop. The bound of four limits how deep a nested
    // value is followed.
    for (int depth = 0; depth < 4; ++depth) {
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            // Other D-Bus types, such as structures or arrays, stay as the QDBusArgument they came
            // in.
            if (argument.currentType() != QDBusArgument::VariantType)
                break;
            QDBusVariant inner;
            argument >> inner;
            value = inner.variant();
        } else
            break;
    }
    return value;
}

void PortalSetting::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), method);
    call << m_namespace << m_key;
    // A child of this object, so a call still pending goes with it when it is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* w) { onReadFinished(w, method); });
}

void PortalSetting::onReadFinished(QDBusPendingCallWatcher* watcher, const QString& method)
{
    // Deferred, since this runs inside the watcher's own finished signal; the reply can still be
    // read below.
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Portals before version 2 only have Read.
        if (method == QLatin1String("ReadOne")
            && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            // Tried only after ReadOne, so a portal that knows neither method ends in unavailable
            // instead of being asked again without end.
            read(QStringLiteral("Read"));
            return;
        }
        emit unavailable(reply.errorMessage());
        return;
    }
    // A signalled value is newer than the answer to a read sent earlier, which would put the old
    // value back.
    if (m_changedBySignal || reply.arguments().isEmpty())
        return;
    emit valueChanged(unwrap(reply.arguments().constFirst()));
}

void PortalSetting::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    // The signal is subscribed to without a filter on its arguments, so changes of other settings
    // arrive here too.
    if (nameSpace != m_namespace || key != m_key)
        return;
    m_changedBySignal = true;
    emit valueChanged(unwrap(value.variant()));
}
