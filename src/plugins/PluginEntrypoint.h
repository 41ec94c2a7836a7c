#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The "entrypoint" object of a plug-in manifest.
struct PluginEntrypoint {
    QString command;
    QStringList args;
    std::optional<QMap<QString, QString>> env;

    bool operator==(const PluginEntrypoint&) const = default;
};
