#pragma once

#include "foundation/Scheduler.h"
#include "plugins/HostAppInfo.h"
#include "plugins/LoadedPlugin.h"
#include "plugins/PluginHostServices.h"
#include "plugins/PluginLoadFailure.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>
#include <map>
#include <optional>

// Owns the running plug-ins: discovery under one root, start with the
// initialize handshake, stop, unexpected exits, and the recorded failures.
// Lives on its owner's thread; operations that wait for a child finish
// through a completion. Loads and stops run one after another when chained
// by the caller; loadAll and unloadAll chain their own.
class PluginManager final : public QObject {
    Q_OBJECT
public:
    // No error, or the user-facing description of what failed.
    using Completion = std::function<void(std::optional<QString> error)>;

    static QString defaultPluginsRoot();

    // The hosts of the plug-ins act on `services` (the desktop's by default).
    PluginManager(QString pluginsRoot, HostAppInfo appInfo, Scheduler& scheduler = Scheduler::standard(), QObject* parent = nullptr,
                  PluginHostServices services = PluginHostServices::system());
    ~PluginManager() override;

    const QString& pluginsRoot() const { return m_pluginsRoot; }
    const QString& installationRoot() const { return m_pluginsRoot; }
    const HostAppInfo& appInfo() const { return m_appInfo; }
    Scheduler& scheduler() const { return m_scheduler; }
    const PluginHostServices& hostServices() const { return m_services; }

    // Raises PluginManifestError::invalid for permissions the host does not offer.
    static void validateHostPermissions(const PluginManifest& manifest);

    QList<PluginManifest> discover();
    void loadAll(const QSet<QString>& excluding, std::function<void(int loaded)> done);
    void load(const PluginManifest& manifest, Completion done);
    // Loads these, one after another, recording failures as loadAll does.
    void loadEach(QList<PluginManifest> manifests, std::function<void(int loaded)> done);
    void unload(const QString& id, std::function<void()> done = {});
    void unloadAll(std::function<void()> done = {});
    // Unloads these, one after another.
    void unloadEach(QStringList ids, std::function<void()> done = {});
    void reload(const QString& id, Completion done);

    QList<LoadedPlugin> allLoaded() const;
    std::optional<LoadedPlugin> plugin(const QString& id) const;
    std::optional<PluginLoadFailure> failure(const QString& id) const;
    const QList<PluginLoadFailure>& failures() const { return m_failures; }
    // Drops the failures recorded for a folder that is gone.
    void forgetFailuresOf(const QString& manifestDirectory);
    bool isLoading(const QString& id) const { return m_loading.contains(id); }

    static constexpr double initializeTimeout = 5.0;
    static constexpr double shutdownTimeout = 3.0;
    static constexpr double unloadGrace = 2.0;
    static constexpr double failedLoadGrace = 0.5;

private:
    void recordFailure(const PluginLoadFailure& failure);
    void pluginDidTerminate(const QString& id, const std::weak_ptr<PluginClient>& client, std::optional<qint32> status);
    void stopLoaded(LoadedPlugin plugin, std::function<void()> done);
    void loadNext(QList<PluginManifest> manifests, QSet<QString> excluding, int before, std::function<void(int)> done);
    void unloadNext(QStringList ids, std::function<void()> done);

    QString m_pluginsRoot;
    HostAppInfo m_appInfo;
    Scheduler& m_scheduler;
    PluginHostServices m_services;
    std::map<QString, LoadedPlugin> m_loaded;
    QSet<QString> m_loading;
    // Every client this manager started that may still live: one loading or
    // stopping keeps itself through its own completions.
    std::vector<std::weak_ptr<PluginClient>> m_clients;
    QList<PluginLoadFailure> m_failures;
};
