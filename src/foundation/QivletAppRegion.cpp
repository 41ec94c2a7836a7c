/*
 * Maps the region setting to its stored text and picker title, and reads and writes it in the user
 * defaults. Text from stored() goes through fromRawValue(), which compares it with the rawValue()
 * of each case, so both directions share one table of names.
 */
#include "foundation/QivletAppRegion.h"

#include "foundation/UserDefaults.h"

namespace QivletAppRegions {

QList<QivletAppRegion> allCases()
{
    return {QivletAppRegion::system, QivletAppRegion::chinaMainland, QivletAppRegion::unitedStates};
}

QString rawValue(QivletAppRegion region)
{
    switch (region) {
    case QivletAppRegion::chinaMainland:
        return QStringLiteral("chinaMainland");
    case QivletAppRegion::unitedStates:
        return QStringLiteral("unitedStates");
    // Leaves the switch so that the final return covers this case and a number outside the enum
    // alike.
    case QivletAppRegion::system:
        break;
    }
    return QStringLiteral("system");
}

QivletAppRegion fromRawValue(const QString& raw)
{
    for (const QivletAppRegion region : allCases())
        if (rawValue(region) == raw)
            return region;
    return QivletAppRegion::system;
}

QString title(QivletAppRegion region)
{
    switch (region) {
    case QivletAppRegion::chinaMainland:
        return QStringLiteral("中国大陆");
    case QivletAppRegion::unitedStates:
        return QStringLiteral("美国");
    case QivletAppRegion::system:
        break;
    }
    return QStringLiteral("跟随系统");
}

QString storageKey() { return QStringLiteral("qivlet.general.appRegion"); }

QivletAppRegion stored(const UserDefaults& defaults)
{
    // With nothing stored, the null text matches no case, which gives system.
    return fromRawValue(defaults.string(storageKey()).value_or(QString()));
}

void store(UserDefaults& defaults, QivletAppRegion region) { defaults.setString(storageKey(), rawValue(region)); }

}  // namespace QivletAppRegions
