#pragma once

#include "ui/DesktopReduceMotion.h"
#include "ui/PortalSetting.h"

// Motion is reduced while "enable-animations" of "org.gnome.desktop.interface" is
// false in the freedesktop settings portal. Without a portal it is not.
class PortalDesktopReduceMotion : public DesktopReduceMotion {
    Q_OBJECT
public:
    static constexpr const char* kNamespace = "org.gnome.desktop.interface";
    static constexpr const char* kKey = "enable-animations";

    explicit PortalDesktopReduceMotion(QObject* parent = nullptr);
    PortalDesktopReduceMotion(const QDBusConnection& connection, QObject* parent = nullptr);

    bool reduceMotion() const override { return m_reduceMotion; }

    // Reduced only for a Boolean false; anything else keeps the motion.
    static bool fromPortalValue(const QVariant& value);

private:
    PortalSetting m_setting;
    bool m_reduceMotion = false;
};
