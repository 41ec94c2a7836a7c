#pragma once

#include <QString>

#include <optional>

// A problem the manager recorded: no id when the manifest could not be read.
struct PluginLoadFailure {
    std::optional<QString> pluginID;
    QString manifestDirectory;
    QString error;

    bool operator==(const PluginLoadFailure&) const = default;
};
