#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class PluginRuntime;
struct PluginRuntimeSnapshot;

// The installed plug-ins as the market shows them, read from the runtime's
// snapshot whenever a caller asks. Nothing is cached or stored here.
namespace QivletInstalledPluginsStore {

struct InstalledPlugin {
    QString id;
    QString name;
    QString version;
    QStringList permissions;
    QString directoryPath;  // a plain path, never a URL
    bool enabled = true;
    bool loaded = false;
    QStringList methods;  // announced by the running plug-in
    std::optional<QString> error;  // its last failure, as PluginFailureText tells it in the library
    std::optional<QString> pageError;  // the same, as its own page tells it
    std::optional<QString> stopReason;  // why it was stopped after it had started (PluginFailureText::stopReason)

    bool operator==(const InstalledPlugin&) const = default;

    // Every field for QML (`error` empty when absent), with the status pill as
    // `statusTitle` and `statusTint`, and the meta lines of its row ("v1.0.0 · id",
    // `rowMeta`) and of its page ("id · v1.0.0", `pageMeta`), and `rowError`, the
    // failure its row shows while it failed to load.
    QVariantMap toVariant() const;
};

// A folder of the plug-in root whose manifest could not be read: listed by its
// folder name with its failure, so that it can be fixed or removed.
struct UnreadableFolder {
    QString name;
    QString directory;
    QString error;  // as PluginFailureText tells it

    bool operator==(const UnreadableFolder&) const = default;
    QVariantMap toVariant() const;
};

struct Discovery {
    QList<InstalledPlugin> plugins;  // in the snapshot's order, nothing left out
    QStringList errors;              // the runtime's discovery errors, as PluginFailureText tells them
    QList<UnreadableFolder> unreadable;  // the same failures, with their folders
    bool folderFollowed = false;         // plug-ins placed in the folder load by themselves

    bool operator==(const Discovery&) const = default;
};

// The snapshot's entries, field by field, in its order.
Discovery fromSnapshot(const PluginRuntimeSnapshot& snapshot);

// Takes the runtime's snapshot now and hands its records to `done` from the event
// loop, never from inside the call. GUI thread.
void discover(PluginRuntime& runtime, std::function<void(Discovery)> done);

}  // namespace QivletInstalledPluginsStore
