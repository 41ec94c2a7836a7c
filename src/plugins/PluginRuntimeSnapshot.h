#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Every installed plug-in as the user interface shows it, read fresh each time.
struct PluginRuntimeSnapshot {
    struct Plugin {
        QString id;
        QString name;     // from the manifest
        QString version;  // from the manifest
        QString directory;
        QStringList permissions;
        bool enabled = true;
        bool loaded = false;
        QStringList methods;
        std::optional<QString> error;  // the newest recorded failure of this id

        bool operator==(const Plugin&) const = default;
    };

    // A folder of the plug-in root whose manifest could not be read.
    struct Unreadable {
        QString directory;
        QString error;

        bool operator==(const Unreadable&) const = default;
    };

    QList<Plugin> plugins;
    QStringList discoveryErrors;  // "<folder name>: <error>" for failures without an id
    QList<Unreadable> unreadable;  // the same failures, with their folders
    // Whether plug-ins placed in the root, or taken out, are followed by themselves.
    bool folderFollowed = false;

    bool operator==(const PluginRuntimeSnapshot&) const = default;
};
