#pragma once

#include "plugins/JSONValue.h"
#include "plugins/PluginClient.h"
#include "plugins/PluginInstallPreview.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginPreferences.h"
#include "plugins/PluginRuntimeSnapshot.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PluginFolderWatch;
class UserDefaults;

// The application's one door to its plug-ins: start and stop, enable, reload,
// uninstall (to the Trash), direct calls, the snapshot for the user interface,
// and previews and installs of packages and development folders.
//
// Lives on the GUI thread with its manager. Operations finish through
// completions and may interleave where they wait for the manager. Package work
// (copies, hashes, unpacking) runs on one worker of its own, one job at a time;
// stop() cancels it. Changes are announced with "dev.qivlet.pluginRuntimeDidChange".
// Errors are the user-facing descriptions.
//
// Once told to follow the plug-in folder, a started runtime loads a plug-in
// placed there (unless it is disabled) and stops one taken out, a few seconds
// after the folder settles; while one of its own operations runs, that waits
// until the last has finished.
class PluginRuntime final : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QString> error)>;
    using PreviewCompletion = std::function<void(std::optional<PluginInstallPreview> preview, std::optional<QString> error)>;

    static const QString didChangeNotification;

    // The application's instance, created on first use with the default plug-in
    // root; it lives as long as the application object.
    static PluginRuntime& shared();

    explicit PluginRuntime(std::unique_ptr<PluginManager> manager, UserDefaults& defaults, QString temporaryDirectory,
                           QObject* parent = nullptr);
    ~PluginRuntime() override;

    PluginManager& manager() { return *m_manager; }
    bool isStarted() const { return m_started; }

    // Loads the enabled plug-ins once; later calls return the number loaded.
    void start(std::function<void(int loaded)> done);
    // Cancels package work and stops every plug-in.
    void stop(std::function<void()> done);
    void reloadAll(std::function<void(int loaded)> done);
    void setEnabled(bool enabled, const QString& id, std::function<void()> done = {});
    void reload(const QString& id, Completion done);
    void uninstall(const QString& id, Completion done);
    // Moves a folder of the plug-in root whose manifest could not be read (one of
    // the snapshot's `unreadable`) to the Trash; anything else is refused.
    void trashUnreadable(const QString& directory, Completion done);
    // Calls a method the plug-in declared at initialisation.
    void call(const QString& pluginID, const QString& method, std::optional<JSONValue> params, double timeout,
              PluginClient::CallCompletion done);
    PluginRuntimeSnapshot snapshot();

    // Follows the plug-in root from now on (see above).
    void followPluginFolder();
    // Whether changes of the plug-in root are seen: false before following it,
    // or when the system refused to watch it.
    bool isFollowingPluginFolder() const;

    void previewInstallation(const QString& path, PreviewCompletion done);
    // Installs exactly what `approved` describes, from the same path.
    void install(const QString& path, const PluginInstallPreview& approved, Completion done);

    // Kills every plug-in process still running, those being stopped included.
    void killRemaining();

    static QString standardizedPath(const QString& path);

private:
    // Where an install of `id` would go and what is there now.
    struct InstalledState {
        QString target;
        std::optional<QString> version;
        std::optional<bool> enabled;
    };
    struct PackageOutcome {
        PluginManifest manifest;
        std::optional<QString> sha256;
    };
    struct Update {
        QString id;
        QString staging;
        QString target;
        QString backup;
        bool wasEnabled;
    };
    using PackageWork = std::function<PackageOutcome(const std::atomic<bool>* cancel)>;

    void runPackageWork(PackageWork work, std::function<void(std::optional<PackageOutcome>, std::optional<QString>)> done);
    void removeInBackground(const QString& path);
    InstalledState installedState(const QString& id);
    // Starts an installed plug-in; success leaves the runtime started.
    void loadInstalled(const PluginManifest& manifest, std::function<void()> loaded, std::function<void(const QString&)> failed);
    void activateNewPlugin(const QString& id, const QString& staging, const QString& target, Completion done);
    void failNewPlugin(const QString& id, const QString& target, bool moved, const QString& error, const Completion& done);
    void updatePlugin(const Update& update, Completion done);
    void rollBack(const Update& update, bool newInPlace, bool movedOld, const QString& updateError, Completion done);
    void post();
    // Counts an operation from now until its completion has been called.
    template <typename... Args>
    std::function<void(Args...)> tracked(std::function<void(Args...)> done);
    void endOperation();
    // Loads what was placed in the root and stops what was taken out of it.
    void followFolder(const QSet<QString>& touched);

    std::unique_ptr<PluginManager> m_manager;
    PluginPreferences m_preferences;
    QString m_temporaryDirectory;
    bool m_started = false;
    QThreadPool m_worker;
    std::vector<std::shared_ptr<std::atomic<bool>>> m_packageJobs;
    std::vector<std::weak_ptr<PluginClient>> m_stopping;

    PluginFolderWatch* m_folderWatch = nullptr;
    int m_operations = 0;
    bool m_followWaits = false;
    QSet<QString> m_touched;
    // Ids the folder had when last looked at, and those a load after a change
    // could not start: tried again only when their folder changes once more.
    QSet<QString> m_known;
    QSet<QString> m_unsettled;
};
