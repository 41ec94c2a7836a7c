/*
 * Turns the portal's colour-scheme number into a Preference and signals when it differs from the
 * last one. PortalSetting does the reading and following; its values pass through
 * fromPortalValue() and then apply().
 */
#include "ui/PortalDesktopColorScheme.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPortal, "lab.morvu.qivletconfig.Appearance")

PortalDesktopColorScheme::PortalDesktopColorScheme(QObject* parent)
    : PortalDesktopColorScheme(QDBusConnection::sessionBus(), parent)
{
}

PortalDesktopColorScheme::PortalDesktopColorScheme(const QDBusConnection& connection, QObject* parent)
    : DesktopColorScheme(parent)
    , m_setting(connection, QString::fromLatin1(kNamespace), QString::fromLatin1(kKey))
{
    if (!m_setting.isConnected())
        qCInfo(lcPortal) << "no session bus; the system appearance reads as light";
    // The read begun in m_setting's constructor is asynchronous and answers through the event
    // loop, so connecting here is early enough to receive it.
    connect(&m_setting, &PortalSetting::valueChanged, this,
            [this](const QVariant& value) { apply(fromPortalValue(value)); });
    connect(&m_setting, &PortalSetting::unavailable, this,
            [](const QString& message) { qCInfo(lcPortal) << "appearance portal unavailable:" << message; });
}

DesktopColorScheme::Preference PortalDesktopColorScheme::fromPortalValue(const QVariant& value)
{
    const QVariant plain = PortalSetting::unwrap(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    // toUInt() would also accept the text "1", so strings are turned away by type.
    if (!ok || plain.metaType() == QMetaType::fromType<QString>())
        return Preference::NoPreference;
    // A variant holding 1 gives PreferDark, while 7 falls to NoPreference.
    switch (number) {
    case 1: return Preference::PreferDark;
    case 2: return Preference::PreferLight;
    default: return Preference::NoPreference;
    }
}

// The portal may report the same value again; only a real change is stored and signalled.
void PortalDesktopColorScheme::apply(Preference preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit preferenceChanged();
}
