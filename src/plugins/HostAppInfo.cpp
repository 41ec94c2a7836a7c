/*
 * Gathers the host's identity from the application and its bundle and converts it to and from
 * JSON. toJson() and fromJson() share the same four keys, so a value written by one is read back
 * equal by the other.
 */
#include "plugins/HostAppInfo.h"

#include "foundation/BundleInfo.h"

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
    // isString() is false for an absent key too, so an incomplete object yields nothing; empty
    // strings pass and extra members are ignored.
    for (const char* key : keys) {
        if (!object.value(QLatin1String(key)).isString())
            return std::nullopt;
    }
    // The values follow the fields' declaration order; a swap would still compile, as all are
    // QString.
    return HostAppInfo{object.value(QLatin1String("bundleID")).toString(), object.value(QLatin1String("version")).toString(),
                       object.value(QLatin1String("build")).toString(), object.value(QLatin1String("platform")).toString()};
}

HostAppInfo HostAppInfo::current() { return current(BundleInfo::main()); }

HostAppInfo HostAppInfo::current(const BundleInfo& bundle)
{
    const QString domain = QCoreApplication::organizationDomain();
    return {domain.isEmpty() ? QStringLiteral("dev.qivlet.unknown") : domain,
            bundle.shortVersion.value_or(QStringLiteral("0.0.0")), bundle.build.value_or(QStringLiteral("0")),
            QStringLiteral("linux")};
}
