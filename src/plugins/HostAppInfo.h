#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct BundleInfo;

// What the host tells plug-ins about itself ("host/getInfo", "plugin/initialize").
struct HostAppInfo {
    QString bundleID;
    QString version;
    QString build;
    QString platform;

    bool operator==(const HostAppInfo&) const = default;

    QJsonObject toJson() const;
    static std::optional<HostAppInfo> fromJson(const QJsonObject& object);
    // From the running application: the organisation's domain, the bundle's short
    // version ("0.0.0" when none) and build ("0" when none); "linux" as platform.
    static HostAppInfo current();
    static HostAppInfo current(const BundleInfo& bundle);
};
