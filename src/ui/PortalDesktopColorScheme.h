#pragma once

#include "ui/DesktopColorScheme.h"
#include "ui/PortalSetting.h"

#include <QDBusConnection>

// Reads "color-scheme" of the namespace "org.freedesktop.appearance" from the
// freedesktop settings portal and follows its changes. Without a session bus or a
// portal the preference stays "no preference".
class PortalDesktopColorScheme : public DesktopColorScheme {
    Q_OBJECT
public:
    static constexpr const char* kService = PortalSetting::kService;
    static constexpr const char* kPath = PortalSetting::kPath;
    static constexpr const char* kInterface = PortalSetting::kInterface;
    static constexpr const char* kNamespace = "org.freedesktop.appearance";
    static constexpr const char* kKey = "color-scheme";

    explicit PortalDesktopColorScheme(QObject* parent = nullptr);
    PortalDesktopColorScheme(const QDBusConnection& connection, QObject* parent = nullptr);

    Preference preference() const override { return m_preference; }

    // The portal's value (0 none, 1 dark, 2 light; anything else counts as none).
    static Preference fromPortalValue(const QVariant& value);

private:
    void apply(Preference preference);

    PortalSetting m_setting;
    Preference m_preference = Preference::NoPreference;
};
