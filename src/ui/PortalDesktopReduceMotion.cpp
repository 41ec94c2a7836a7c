/*
 * Derives the reduced-motion flag from the desktop's animation setting, signalling only when it
 * flips, and supplies the instance behind DesktopReduceMotion::standard().
 */
#include "ui/PortalDesktopReduceMotion.h"

#include <QCoreApplication>

PortalDesktopReduceMotion::PortalDesktopReduceMotion(QObject* parent)
    : PortalDesktopReduceMotion(QDBusConnection::sessionBus(), parent)
{
}

PortalDesktopReduceMotion::PortalDesktopReduceMotion(const QDBusConnection& connection, QObject* parent)
    : DesktopReduceMotion(parent)
    , m_setting(connection, QString::fromLatin1(kNamespace), QString::fromLatin1(kKey))
{
    connect(&m_setting, &PortalSetting::valueChanged, this, [this](const QVariant& value) {
        const bool reduce = fromPortalValue(value);
        if (reduce == m_reduceMotion)
            return;
        m_reduceMotion = reduce;
        emit reduceMotionChanged();
    });
}

bool PortalDesktopReduceMotion::fromPortalValue(const QVariant& value)
{
    const QVariant plain = PortalSetting::unwrap(value);
    // The type test comes first because toBool() is also false for an invalid variant or a number
    // 0, which would otherwise reduce the motion.
    return plain.metaType() == QMetaType::fromType<bool>() && !plain.toBool();
}

DesktopReduceMotion& DesktopReduceMotion::standard()
{
    // Made on the first call and owned by the application object, so the reference holds no longer
    // than that object does.
    static auto* instance = new PortalDesktopReduceMotion(QCoreApplication::instance());
    return *instance;
}
