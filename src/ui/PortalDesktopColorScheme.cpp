#include "ui/PortalDesktopColorScheme.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPortal, "lab.morvu.qivletconfig.Appearance")

namespace {

// The portal wraps the value in one variant (ReadOne) or two (the older Read).
QVariant unwrap(QVariant value)
{
    for (int depth = 0; depth < 4; ++depth) {
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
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

}  // namespace

PortalDesktopColorScheme::PortalDesktopColorScheme(QObject* parent)
    : PortalDesktopColorScheme(QDBusConnection::sessionBus(), parent)
{
}

PortalDesktopColorScheme::PortalDesktopColorScheme(const QDBusConnection& connection, QObject* parent)
    : DesktopColorScheme(parent), m_connection(connection)
{
    if (!m_connection.isConnected()) {
        qCInfo(lcPortal) << "no session bus; the system appearance reads as light";
        return;
    }
    m_connection.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                         QStringLiteral("SettingChanged"), this,
                         SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(QStringLiteral("ReadOne"));
}

DesktopColorScheme::Preference PortalDesktopColorScheme::fromPortalValue(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    if (!ok || plain.metaType() == QMetaType::fromType<QString>())
        return Preference::NoPreference;
    switch (number) {
    case 1: return Preference::PreferDark;
    case 2: return Preference::PreferLight;
    default: return Preference::NoPreference;
    }
}

void PortalDesktopColorScheme::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), method);
    call << QString::fromLatin1(kNamespace) << QString::fromLatin1(kKey);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* w) { onReadFinished(w, method); });
}

void PortalDesktopColorScheme::onReadFinished(QDBusPendingCallWatcher* watcher, const QString& method)
{
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Portals before version 2 only have Read.
        if (method == QLatin1String("ReadOne") && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            read(QStringLiteral("Read"));
            return;
        }
        qCInfo(lcPortal) << "appearance portal unavailable:" << reply.errorMessage();
        return;
    }
    // A change signalled while the read was on its way is newer than the read.
    if (m_changedBySignal || reply.arguments().isEmpty())
        return;
    apply(fromPortalValue(reply.arguments().constFirst()));
}

void PortalDesktopColorScheme::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    if (nameSpace != QLatin1String(kNamespace) || key != QLatin1String(kKey))
        return;
    m_changedBySignal = true;
    apply(fromPortalValue(value.variant()));
}

void PortalDesktopColorScheme::apply(Preference preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit preferenceChanged();
}
