#include "plugins/HostAppInfo.h"

#include <QCoreApplication>

QJsonObject HostAppInfo::toJson() const
{
    return {{QStringLiteral("bundleID"), bundleID},
            {QStringLiteral("version"), version},
            {QStringLiteral("build"), build},
            {QStringLiteral("platform"), platform}};
}

std::optional<HostAppInfo> HostAppInfo::fromJson(const QJsonObject& object)
{
    const char* keys[] = {"bundleID", "version", "build", "platform"};
    for (const char* key : keys) {
        if (!object.value(QLatin1String(key)).isString())
            return std::nullopt;
    }
    return HostAppInfo{object.value(QLatin1String("bundleID")).toString(), object.value(QLatin1String("version")).toString(),
                       object.value(QLatin1String("build")).toString(), object.value(QLatin1String("platform")).toString()};
}

HostAppInfo HostAppInfo::current()
{
    const QString domain = QCoreApplication::organizationDomain();
    const QString version = QCoreApplication::applicationVersion();
    return {domain.isEmpty() ? QStringLiteral("dev.qivlet.unknown") : domain, version.isEmpty() ? QStringLiteral("0.0.0") : version,
            QStringLiteral("0"), QStringLiteral("linux")};
}
