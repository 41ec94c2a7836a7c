#pragma once

#include "ui/DesktopColorScheme.h"

#include <QDBusConnection>

class QDBusPendingCallWatcher;
class QDBusVariant;

// Reads "color-scheme" of the namespace "org.freedesktop.appearance" from the
// freedesktop settings portal and follows its SettingChanged signal. Without a
// session bus or a portal the preference stays "no preference".
class PortalDesktopColorScheme : public DesktopColorScheme {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* kNamespace = "org.freedesktop.appearance";
    static constexpr const char* kKey = "color-scheme";

    explicit PortalDesktopColorScheme(QObject* parent = nullptr);
    PortalDesktopColorScheme(const QDBusConnection& connection, QObject* parent = nullptr);

    Preference preference() const override { return m_preference; }

    // The portal's value (0 none, 1 dark, 2 light; anything else counts as none).
    static Preference fromPortalValue(const QVariant& value);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& method);
    void onReadFinished(QDBusPendingCallWatcher* watcher, const QString& method);
    void apply(Preference preference);

    QDBusConnection m_connection;
    Preference m_preference = Preference::NoPreference;
    bool m_changedBySignal = false;
};
