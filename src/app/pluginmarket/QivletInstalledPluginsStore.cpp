/*
 * Converts the plug-in runtime's snapshot into the records the market shows, with its failures
 * reworded for the interface. discover() takes the snapshot, fromSnapshot() maps it, and the
 * result reaches the caller in a later turn of the event loop. Each record's toVariant() then
 * flattens it into a map for QML.
 */
#include "app/pluginmarket/QivletInstalledPluginsStore.h"

#include "app/pluginmarket/PluginFailureText.h"
#include "app/pluginmarket/QivletPluginMarketPill.h"
#include "plugins/PluginRuntime.h"
#include "plugins/PluginRuntimeSnapshot.h"

#include <QFileInfo>
#include <QMetaObject>

namespace QivletInstalledPluginsStore {

QVariantMap InstalledPlugin::toVariant() const
{
    const QivletPluginMarketPill pill = QivletPluginMarketPill::forPlugin(*this);
    // A disabled plug-in can still carry an `error`; its `rowError` is then empty while `error`
    // keeps the text.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("version"), version},
            {QStringLiteral("permissions"), permissions},
            {QStringLiteral("directoryPath"), directoryPath},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("loaded"), loaded},
            {QStringLiteral("methods"), methods},
            {QStringLiteral("error"), error.value_or(QString())},
            {QStringLiteral("pageError"), pageError.value_or(QString())},
            // Under its row while it failed to load.
            {QStringLiteral("rowError"), enabled && !loaded ? error.value_or(QString()) : QString()},
            {QStringLiteral("statusTitle"), pill.title},
            {QStringLiteral("statusTint"), pill.tint},
            {QStringLiteral("rowMeta"), QStringLiteral("v") + version + QStringLiteral(" · ") + id},
            {QStringLiteral("pageMeta"), id + QStringLiteral(" · v") + version}};
}

QVariantMap UnreadableFolder::toVariant() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("directory"), directory}, {QStringLiteral("error"), error}};
}

Discovery fromSnapshot(const PluginRuntimeSnapshot& snapshot)
{
    using PluginFailureText::Place;
    Discovery discovery;
    discovery.folderFollowed = snapshot.folderFollowed;
    discovery.plugins.reserve(snapshot.plugins.size());
    for (const PluginRuntimeSnapshot::Plugin& p : snapshot.plugins) {
        // An absent error stays nullopt instead of becoming an empty text, since the pane model
        // falls back to the last operation's failure only when `pageError` has no value.
        const auto told = [&](Place place) {
            return p.error ? std::optional(PluginFailureText::forPlugin(p.name, *p.error, place)) : std::nullopt;
        };
        // The values are matched to InstalledPlugin's fields by position, so this order must
        // follow the declaration. Swapping two neighbours of the same type, such as `enabled` and
        // `loaded`, would still compile.
        discovery.plugins.append({p.id, p.name, p.version, p.permissions, p.directory, p.enabled, p.loaded, p.methods,
                                  told(Place::library),
                                  told(p.enabled ? Place::enabledPluginPage : Place::disabledPluginPage),
                                  p.error ? PluginFailureText::stopReason(*p.error) : std::nullopt});
    }
    for (const QString& error : snapshot.discoveryErrors)
        discovery.errors << PluginFailureText::forDiscovery(error);
    for (const PluginRuntimeSnapshot::Unreadable& folder : snapshot.unreadable) {
        const QString name = QFileInfo(folder.directory).fileName();
        discovery.unreadable.append({name, folder.directory, PluginFailureText::forPlugin(name, folder.error)});
    }
    return discovery;
}

void discover(PluginRuntime& runtime, std::function<void(Discovery)> done)
{
    // The snapshot is converted while the lambda is built, so later changes of the runtime do not
    // reach this result. The runtime is the call's context object: if it is destroyed first,
    // `done` is not called.
    QMetaObject::invokeMethod(
        &runtime, [discovery = fromSnapshot(runtime.snapshot()), done = std::move(done)] { done(discovery); },
        Qt::QueuedConnection);
}

}  // namespace QivletInstalledPluginsStore
