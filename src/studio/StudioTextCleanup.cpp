/*
 * Reads the clean-up's stored switch and publishes it. One loaded configuration feeds both the
 * enabled flag and the status, so the two cannot come from different reads.
 */
#include "studio/StudioTextCleanup.h"

#include <QStringList>

void StudioTextCleanup::applyStoredSwitch()
{
    const QVariantMap config = loadConfig();
    setIsEnabled(boolValue(config.value(QStringLiteral("typeless_enabled"))));
    updateStatus(config);
}

bool StudioTextCleanup::boolValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Any non-zero number is on, so -1 and 0.5 are true.
        return value.toDouble() != 0;
    case QMetaType::QString: {
        static const QStringList truthy{QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"),
                                        QStringLiteral("on")};
        // The text is not trimmed: "On" is true, " on" and "2" are false.
        return truthy.contains(value.toString().toLower());
    }
    default:
        return false;
    }
}
