#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What the host tells plug-ins about itself ("host/getInfo", "plugin/initialize").
struct HostAppInfo {
    QString bundleID;
    QString version;
    QString build;
    QString platform;

    bool operator==(const HostAppInfo&) const = default;

    QJsonObject toJson() const;
    static std::optional<HostAppInfo> fromJson(const QJsonObject& object);
    // From the running application; "linux" as platform.
    static HostAppInfo current();
};
