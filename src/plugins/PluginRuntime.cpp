/*
 * Starts, stops, installs, updates and removes plug-ins through a PluginManager, and keeps the
 * running set in step with the plug-in folder. Operations that change the set wrap their callback
 * in tracked(), which counts them; a folder change that arrives meanwhile waits until the count is
 * back at zero. Unpacking, checking and copying run on a single worker thread and come back to
 * this object's thread, where the plug-in root is changed by renames that can be undone. Callbacks
 * hold a QPointer, since the runtime may be gone when they run.
 */
#include "plugins/PluginRuntime.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "plugins/PluginFolderWatch.h"
#include "plugins/PluginPackageArchive.h"
#include "plugins/PluginPackageError.h"
#include "plugins/PluginSemanticVersion.h"
#include "plugins/PluginTreeWalker.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

const QString PluginRuntime::didChangeNotification = QStringLiteral("dev.qivlet.pluginRuntimeDidChange");

namespace {

QString newUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

bool existsAt(const QString& path)
{
    // exists() follows symbolic links and is false for a dangling one, yet such a link still
    // occupies the name. Counting it keeps a rename or an install from treating the place as free.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool hasPackageExtension(const QString& path)
{
    // suffix() is the part after the last dot, so "notes-1.2.ZIP" gives "zip" and passes, while
    // "notes.zip.bak" gives "bak" and does not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("zip") || suffix == QLatin1String("qivletplugin");
}

// A rename that never replaces what is already there.
bool renameNoReplace(const QString& from, const QString& to, QString* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int status = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    // EINVAL is what a file system without support for RENAME_NOREPLACE returns. The existence
    // check then takes the flag's place before a plain rename. Other errors, such as EEXIST for an
    // occupied target or EXDEV for another file system, stand as they are.
    if (status != 0 && errno == EINVAL && !existsAt(to))
        status = ::rename(source.constData(), target.constData());
    if (status == 0)
        return true;
    *error = from + QStringLiteral(" → ") + to + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

void removeFolder(const QString& path)
{
    // An empty path means there is nothing to remove: install passes one for a development folder,
    // which needs no unpacking. Without the guard it would reach QDir, where an empty path stands
    // for the current directory.
    if (!path.isEmpty() && existsAt(path))
        QDir(path).removeRecursively();
}

// Removes a working folder when the scope ends, whatever happened.
class RemovedOnExit {
public:
    explicit RemovedOnExit(QString path) : m_path(std::move(path)) {}
    ~RemovedOnExit() { removeFolder(m_path); }
    // A copy would remove the folder at the end of its own scope, while the original's scope still
    // works in it.
    RemovedOnExit(const RemovedOnExit&) = delete;
    RemovedOnExit& operator=(const RemovedOnExit&) = delete;

private:
    QString m_path;
};

// The manifest, the entry command and the permissions, in that order.
PluginManifest checkCandidate(const QString& folder)
{
    // A step that throws ends the check, so a returned manifest has passed all three. Callers run
    // this inside runPackageWork, which turns the exception into the error text of the callback.
    PluginManifest manifest = PluginManifest::load(folder);
    manifest.validateRuntime();
    PluginManager::validateHostPermissions(manifest);
    return manifest;
}

}  // namespace

PluginRuntime& PluginRuntime::shared()
{
    // Built once, on the first call. The application object should exist by then, because the
    // deletion is tied to its destroyed signal and is not set up without it. The returned
    // reference is valid until that signal.
    static PluginRuntime* instance = [] {
        auto manager = std::make_unique<PluginManager>(PluginManager::defaultPluginsRoot(), HostAppInfo::current());
        auto* runtime = new PluginRuntime(std::move(manager), UserDefaults::standard(), QDir::tempPath());
        // Goes as the application object goes, before its children: the standard
        // scheduler the plug-ins' clients still use is one of them.
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QObject::destroyed, [runtime] { delete runtime; });
        return runtime;
    }();
    return *instance;
}

PluginRuntime::PluginRuntime(std::unique_ptr<PluginManager> manager, UserDefaults& defaults, QString temporaryDirectory,
                             QObject* parent)
    : QObject(parent), m_manager(std::move(manager)), m_preferences(defaults), m_temporaryDirectory(std::move(temporaryDirectory))
{
    // With one thread, package jobs and background removals run one after another, so two of them
    // do not work on the disk at the same time.
    m_worker.setMaxThreadCount(1);
}

PluginRuntime::~PluginRuntime()
{
    // The flags are set before the wait, so that a job that looks at its flag can end early. The
    // wait itself is needed because jobs use this object to post their result; it also covers
    // removals that are still queued.
    for (const auto& job : m_packageJobs)
        job->store(true);
    m_worker.waitForDone();
}

QString PluginRuntime::standardizedPath(const QString& path)
{
    // Makes paths comparable as strings: "/plugins//a/../b/" becomes "/plugins/b". Symbolic links
    // are not resolved, so a folder and a link to it stay two different paths.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void PluginRuntime::post() { NotificationCenter::defaultCenter().post(didChangeNotification); }

template <typename... Args>
std::function<void(Args...)> PluginRuntime::tracked(std::function<void(Args...)> done)
{
    // The count goes up here, not when the callback runs. So each path through an operation has to
    // call the wrapped callback while the runtime lives; one that forgot it would keep the count
    // above zero and folder changes waiting for good. The shared flag makes the count go down
    // once, however many copies of the callback exist or are called. The caller's own callback may
    // be empty.
    ++m_operations;
    auto ended = std::make_shared<bool>(false);
    QPointer<PluginRuntime> self(this);
    return [self, ended, done = std::move(done)](Args... args) {
        if (!std::exchange(*ended, true) && self)
            self->endOperation();
        if (done)
            done(std::forward<Args>(args)...);
    };
}

void PluginRuntime::endOperation()
{
    // With two operations running, the first to end takes the count from 2 to 1 and returns here.
    // The second takes it to 0 and, if a folder change waited, schedules the follow-up.
    if (--m_operations > 0 || !m_followWaits)
        return;
    QPointer<PluginRuntime> self(this);
    // tracked() calls the caller's callback after this returns. Going through the scheduler keeps
    // the follow-up from starting its own operation from inside the one that is ending. The set
    // passed is empty because the paths that waited are in m_touched already.
    m_manager->scheduler().singleShot(std::chrono::milliseconds(0), [self] {
        if (self)
            self->followFolder({});
    });
}

void PluginRuntime::followPluginFolder()
{
    if (m_folderWatch)
        return;
    // What lies in the folder now is marked as known before the watch begins, so followFolder does
    // not take it for newly placed. Loading it is left to start().
    for (const PluginManifest& manifest : m_manager->discover())
        m_known.insert(manifest.id);
    m_folderWatch = new PluginFolderWatch(m_manager->pluginsRoot(), m_manager->scheduler(), this);
    connect(m_folderWatch, &PluginFolderWatch::changed, this, &PluginRuntime::followFolder);
}

bool PluginRuntime::isFollowingPluginFolder() const
{
    return m_folderWatch && m_folderWatch->isWatching();
}

// A plug-in is taken up once: when its folder appears, or when the folder of one
// that could not start after it appeared changes again. One that is known and
// not running (disabled, failed, stopped) waits for the user.
void PluginRuntime::followFolder(const QSet<QString>& touched)
{
    // Paths add up over calls, because a change that has to wait returns below without handling
    // them.
    m_touched += touched;
    if (!m_started) {
        m_touched.clear();
        post();  // the listing still changed
        return;
    }
    // An operation moves folders and changes the loaded set itself. Looking at the folder halfway
    // through an update, with the old version renamed away, would take that plug-in for removed.
    if (m_operations > 0) {
        m_followWaits = true;
        return;
    }
    m_followWaits = false;
    const QSet<QString> changed = std::exchange(m_touched, {});

    const QList<PluginManifest> discovered = m_manager->discover();
    QSet<QString> present;
    QList<PluginManifest> placed;
    for (const PluginManifest& manifest : discovered) {
        const QString& id = manifest.id;
        present.insert(id);
        // Follow a new folder "a": it is in neither set, so it is placed. If its load fails, it
        // becomes unsettled, and a change elsewhere passes it by; a change that names its own
        // directory places it again. Once it runs, it is known and is not placed any more. The
        // paths in `changed` must be in standardized form to match.
        if (m_manager->plugin(id) || m_manager->isLoading(id) || !m_preferences.isEnabled(id)) {
            m_known.insert(id);
            m_unsettled.remove(id);
        } else if (!m_known.contains(id) && (!m_unsettled.contains(id) || changed.contains(standardizedPath(manifest.directory)))) {
            placed.append(manifest);
        }
    }
    // Those taken out are stopped; a quit meanwhile still finds them to kill.
    QStringList gone;
    // Entries are weak, so a client that has gone leaves an expired one behind; clearing them here
    // keeps the list from growing with each round.
    std::erase_if(m_stopping, [](const std::weak_ptr<PluginClient>& client) { return client.expired(); });
    for (const LoadedPlugin& plugin : m_manager->allLoaded()) {
        if (!present.contains(plugin.manifest.id)) {
            gone.append(plugin.manifest.id);
            m_stopping.push_back(plugin.host->client());
        }
    }
    // An id whose folder is gone is forgotten in both sets, so the same plug-in counts as new when
    // it comes back.
    m_known.intersect(present);
    m_unsettled.intersect(present);
    // The loop runs over a copy of the list, as forgetFailuresOf changes the manager's own while
    // it goes on. A failure whose folder is gone would otherwise stay in the snapshot.
    for (const PluginLoadFailure& failure : QList<PluginLoadFailure>(m_manager->failures()))
        if (!existsAt(failure.manifestDirectory))
            m_manager->forgetFailuresOf(failure.manifestDirectory);

    QPointer<PluginRuntime> self(this);
    // loadEach reports just a number, so the manager is asked which of the placed plug-ins run
    // now. The follow-up is itself tracked: a folder change that comes during its unloading and
    // loading waits for the next round.
    const std::function<void()> done = tracked(std::function<void()>([self, placed] {
        if (!self)
            return;
        for (const PluginManifest& manifest : placed) {
            if (self->m_manager->plugin(manifest.id)) {
                self->m_known.insert(manifest.id);
                self->m_unsettled.remove(manifest.id);
            } else {
                self->m_unsettled.insert(manifest.id);
            }
        }
        self->post();
    }));
    // Loading begins when the unloading has finished. Both lists may be empty; the callback still
    // has to come, to end the operation and post the change.
    m_manager->unloadEach(gone, [self, placed, done] {
        if (!self)
            return;
        self->m_manager->loadEach(placed, [done](int) { done(); });
    });
}

void PluginRuntime::start(std::function<void(int)> done)
{
    done = tracked(std::move(done));
    // A second call loads nothing and answers with the number loaded at this moment, which can be
    // lower than the first call's result while that one is still loading.
    if (m_started) {
        done(int(m_manager->allLoaded().size()));
        return;
    }
    m_started = true;
    QPointer<PluginRuntime> self(this);
    m_manager->loadAll(m_preferences.disabledPluginIDs(), [self, done](int loaded) {
        if (self)
            self->post();
        done(loaded);
    });
}

void PluginRuntime::stop(std::function<void()> done)
{
    done = tracked(std::move(done));
    // Package jobs are told to give up even when the runtime was not started, since previews and
    // installs do not need it to be.
    for (const auto& job : m_packageJobs)
        job->store(true);
    if (!m_started) {
        done();
        return;
    }
    // Cleared before the unloading, so that a folder change during the shutdown does not start a
    // plug-in again.
    m_started = false;
    // The clients are noted before unloadAll, so that killRemaining can still reach one that the
    // manager no longer lists but whose process has not ended.
    for (const LoadedPlugin& plugin : m_manager->allLoaded())
        m_stopping.push_back(plugin.host->client());
    QPointer<PluginRuntime> self(this);
    m_manager->unloadAll([self, done] {
        if (self) {
            self->m_stopping.clear();
            self->post();
        }
        done();
    });
}

void PluginRuntime::killRemaining()
{
    // Strong references are collected first, so no client is destroyed while the list is worked
    // through. A client can be in it twice, once as stopping and once as loaded; the check before
    // kill() skips it where its process has ended by then.
    std::vector<std::shared_ptr<PluginClient>> clients;
    for (const auto& weak : m_stopping) {
        if (auto client = weak.lock())
            clients.push_back(std::move(client));
    }
    for (const LoadedPlugin& plugin : m_manager->allLoaded())
        clients.push_back(plugin.host->client());
    for (const auto& client : clients) {
        if (client->isProcessRunning())
            client->kill();
    }
}

void PluginRuntime::reloadAll(std::function<void(int)> done)
{
    done = tracked(std::move(done));
    QPointer<PluginRuntime> self(this);
    // The loading starts from the callback of the unloading, so old and new processes of a plug-in
    // do not overlap. m_started is set here too, so a reload also starts a runtime that was
    // stopped.
    m_manager->unloadAll([self, done] {
        if (!self)
            return;
        self->m_started = true;
        self->m_manager->loadAll(self->m_preferences.disabledPluginIDs(), [self, done](int loaded) {
            if (self)
                self->post();
            done(loaded);
        });
    });
}

void PluginRuntime::setEnabled(bool enabled, const QString& id, std::function<void()> done)
{
    done = tracked(std::move(done));
    // The preference is written first because the loading below reads the disabled ids from it.
    // Disabling unloads this plug-in alone; enabling unloads all and loads every plug-in that is
    // not disabled, so the others restart as well.
    m_preferences.setEnabled(enabled, id);
    QPointer<PluginRuntime> self(this);
    auto finish = [self, done] {
        if (self)
            self->post();
        if (done)
            done();
    };
    if (!enabled) {
        m_manager->unload(id, finish);
        return;
    }
    m_manager->unloadAll([self, finish] {
        if (!self)
            return;
        self->m_started = true;
        self->m_manager->loadAll(self->m_preferences.disabledPluginIDs(), [finish](int) { finish(); });
    });
}

void PluginRuntime::reload(const QString& id, Completion done)
{
    done = tracked(std::move(done));
    QPointer<PluginRuntime> self(this);
    m_manager->reload(id, [self, done](std::optional<QString> error) {
        // Posted on success only; a failed reload reaches the caller through the error alone.
        if (!error && self)
            self->post();
        done(error);
    });
}

void PluginRuntime::uninstall(const QString& id, Completion done)
{
    done = tracked(std::move(done));
    const QList<PluginManifest> discovered = m_manager->discover();
    const auto found = std::find_if(discovered.begin(), discovered.end(), [&](const PluginManifest& m) { return m.id == id; });
    if (found == discovered.end()) {
        done(PluginManifestError::invalid(QStringLiteral("plugin is not installed: ") + id).description());
        return;
    }
    const PluginManifest manifest = *found;
    QString root = standardizedPath(m_manager->pluginsRoot());
    const QString rootPath = root;
    // The slash makes the prefix test end at a folder boundary: with the root "/data/plugins", the
    // folder "/data/plugins-old/a" would pass without it. A root of "/" has its slash already.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString folder = standardizedPath(manifest.directory);
    if (!folder.startsWith(root) || folder == rootPath) {
        done(PluginManifestError::invalid(QStringLiteral("refusing to remove a plugin outside the plugin root")).description());
        return;
    }
    QPointer<PluginRuntime> self(this);
    // The plug-in is stopped before its folder moves, so that it does not run on from files that
    // are no longer in place.
    m_manager->unload(id, [self, id, manifest, folder, done] {
        if (!self)
            return;
        // The Trash is made inside the data folder, which must exist for it to be found.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"));
        QFile trashed(folder);
        if (trashed.moveToTrash()) {
            // Gone: a folder of the same plug-in placed later is a new one, even when
            // the folder watch tells of both at once.
            self->m_known.remove(id);
            self->m_unsettled.remove(id);
            // Takes back a possible disabled mark, which would otherwise meet the same plug-in
            // when it is installed again.
            self->m_preferences.setEnabled(true, id);
            self->post();
            done(std::nullopt);
            return;
        }
        const QString error = trashed.errorString();
        // The folder is still there and the plug-in is unloaded. It is loaded again if it was
        // enabled, and the caller gets the error of the move, whatever comes of that load.
        auto finish = [self, done, error] {
            if (self)
                self->post();
            done(error);
        };
        if (!self->m_preferences.isEnabled(id)) {
            finish();
            return;
        }
        self->m_manager->load(manifest, [finish](std::optional<QString>) { finish(); });
    });
}

void PluginRuntime::trashUnreadable(const QString& directory, Completion done)
{
    // Only a folder the manager could not read, directly in the plug-in root.
    const QString folder = standardizedPath(directory);
    const QList<PluginLoadFailure> failures = m_manager->failures();
    const bool unreadable = std::any_of(failures.begin(), failures.end(), [&](const PluginLoadFailure& f) {
        return !f.pluginID && standardizedPath(f.manifestDirectory) == folder;
    });
    // path() is the parent folder, so "<root>/a" is accepted and "<root>/a/b" is refused, as its
    // parent is "<root>/a".
    if (!unreadable || QFileInfo(folder).path() != standardizedPath(m_manager->pluginsRoot())) {
        done(PluginManifestError::invalid(QStringLiteral("refusing to remove a plugin outside the plugin root")).description());
        return;
    }
    // The Trash is made inside the data folder, which must exist for it to be found.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"));
    QFile trashed(folder);
    if (!trashed.moveToTrash()) {
        done(trashed.errorString());
        return;
    }
    // The entry has to go with the folder, because snapshot() builds its list of unreadable
    // folders from the failures.
    m_manager->forgetFailuresOf(folder);
    post();
    done(std::nullopt);
}

void PluginRuntime::call(const QString& pluginID, const QString& method, std::optional<JSONValue> params, double timeout,
                         PluginClient::CallCompletion done)
{
    const std::optional<LoadedPlugin> loaded = m_manager->plugin(pluginID);
    if (!loaded) {
        done(PluginCallError(PluginClientError::notRunning()));
        return;
    }
    // The method is checked against the list the plug-in gave in its initialize answer. A plug-in
    // that gave no list has each call refused here with methodNotFound, without a message to its
    // process.
    if (loaded->initialize && loaded->initialize->methods && loaded->initialize->methods->contains(method)) {
        loaded->host->client()->call(method, std::move(params), timeout, std::move(done));
        return;
    }
    done(PluginCallError(JSONRPCError{JSONRPCError::methodNotFound,
                                      QStringLiteral("Plugin ") + pluginID + QStringLiteral(" does not expose ") + method,
                                      std::nullopt}));
}

PluginRuntimeSnapshot PluginRuntime::snapshot()
{
    const QList<PluginManifest> discovered = m_manager->discover();
    const QList<LoadedPlugin> loaded = m_manager->allLoaded();
    const QList<PluginLoadFailure> failures = m_manager->failures();

    PluginRuntimeSnapshot snapshot;
    snapshot.folderFollowed = isFollowingPluginFolder();
    for (const PluginManifest& manifest : discovered) {
        PluginRuntimeSnapshot::Plugin plugin;
        plugin.id = manifest.id;
        plugin.name = manifest.name;
        plugin.version = manifest.version;
        plugin.directory = manifest.directory;
        plugin.permissions = manifest.permissions;
        plugin.enabled = m_preferences.isEnabled(manifest.id);
        const auto running = std::find_if(loaded.begin(), loaded.end(), [&](const LoadedPlugin& l) { return l.manifest.id == manifest.id; });
        plugin.loaded = running != loaded.end();
        if (plugin.loaded && running->initialize && running->initialize->methods)
            plugin.methods = *running->initialize->methods;
        // Searched from the back, so of several failures with this id the last one in the list is
        // shown. A loaded plug-in can show one too.
        for (auto it = failures.crbegin(); it != failures.crend(); ++it) {
            if (it->pluginID && *it->pluginID == manifest.id) {
                plugin.error = it->error;
                break;
            }
        }
        snapshot.plugins.append(plugin);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal without regard to case, such as "Notes" and "notes", keep the order
    // of discovery, so the listing does not jump between snapshots.
    std::stable_sort(snapshot.plugins.begin(), snapshot.plugins.end(),
                     [&](const PluginRuntimeSnapshot::Plugin& a, const PluginRuntimeSnapshot::Plugin& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    // A failure without an id belongs to no plug-in above. It goes out twice: as a line of text
    // with the folder's name, and with its full path, the form trashUnreadable needs.
    for (const PluginLoadFailure& failure : failures) {
        if (!failure.pluginID) {
            snapshot.discoveryErrors.append(QFileInfo(failure.manifestDirectory).fileName() + QStringLiteral(": ") + failure.error);
            snapshot.unreadable.append({failure.manifestDirectory, failure.error});
        }
    }
    return snapshot;
}

void PluginRuntime::runPackageWork(PackageWork work,
                                   std::function<void(std::optional<PackageOutcome>, std::optional<QString>)> done)
{
    // The flag is shared by the job, which reads it on the worker, and m_packageJobs, through
    // which stop() and the destructor set it. The list itself is changed on this object's thread
    // only: here and in the queued callback.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_packageJobs.push_back(cancel);
    QPointer<PluginRuntime> self(this);
    // The worker may use the plain `this` because the destructor waits for it. An exception
    // derived from std::exception becomes the error text, so the callback gets either an outcome
    // or an error. The work must not touch the runtime's members, which belong to the other
    // thread.
    m_worker.start([this, self, cancel, work = std::move(work), done = std::move(done)] {
        std::optional<PackageOutcome> outcome;
        std::optional<QString> error;
        try {
            outcome = work(cancel.get());
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        // Queued to this object: dropped with it when it is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [self, cancel, outcome, error, done] {
                if (!self)
                    return;
                std::erase(self->m_packageJobs, cancel);
                done(outcome, error);
            },
            Qt::QueuedConnection);
    });
}

void PluginRuntime::removeInBackground(const QString& path)
{
    // Queued behind running package work, and the caller does not wait. A folder that could not be
    // removed is not reported.
    m_worker.start([path] { removeFolder(path); });
}

PluginRuntime::InstalledState PluginRuntime::installedState(const QString& id)
{
    // Found by its manifest's id, as discovery finds it, for previews and installs alike.
    for (const PluginManifest& manifest : m_manager->discover()) {
        if (manifest.id == id)
            return {standardizedPath(manifest.directory), manifest.version, m_preferences.isEnabled(id)};
    }
    const QString target = standardizedPath(m_manager->pluginsRoot()) + QLatin1Char('/') + id;
    // Discovery found no plug-in with this id, so whatever is in its place is something else.
    // Loading its manifest either throws by itself or gives the id for the message. With the place
    // free, the missing version and enabled state mean "not installed".
    if (existsAt(target)) {
        const PluginManifest other = PluginManifest::load(target);
        throw PluginManifestError::invalid(QStringLiteral("the install folder holds another plugin: ") + other.id);
    }
    return {target, std::nullopt, std::nullopt};
}

void PluginRuntime::previewInstallation(const QString& path, PreviewCompletion done)
{
    const QString source = standardizedPath(path);
    if (!existsAt(source)) {
        done(std::nullopt, PluginPackageError::fileNotFound(source).description());
        return;
    }
    const bool folder = QFileInfo(source).isDir();
    if (!folder && !hasPackageExtension(source)) {
        done(std::nullopt, PluginPackageError::unsupportedFile(QFileInfo(source).fileName()).description());
        return;
    }
    const QString workFolder = m_temporaryDirectory + QStringLiteral("/QivletPluginPreview-") + newUUID();
    // Nothing in the plug-in root changes during a preview, so it is not tracked and folder
    // changes need not wait for it. An archive is unpacked into a temporary folder that is gone
    // once the manifest has been read; what lasts for the approval is the SHA-256.
    runPackageWork(
        [source, folder, workFolder](const std::atomic<bool>* cancel) {
            if (folder) {
                PluginManifest manifest = checkCandidate(source);
                // The same limits the copy applies, told before the approval.
                PluginTreeWalker::walk(source, cancel, [](const PluginTreeWalker::Item&) {});
                return PackageOutcome{std::move(manifest), std::nullopt};
            }
            const RemovedOnExit cleanup(workFolder);
            const auto extracted = PluginPackageArchive::extractPluginDirectory(source, workFolder, std::nullopt, cancel);
            return PackageOutcome{checkCandidate(extracted.directory), extracted.sha256};
        },
        [this, source, folder, done](std::optional<PackageOutcome> outcome, std::optional<QString> error) {
            if (!outcome) {
                done(std::nullopt, error);
                return;
            }
            const PluginManifest& candidate = outcome->manifest;
            PluginInstallPreview preview;
            preview.sourcePath = source;
            preview.sourceKind = folder ? PluginInstallPreview::SourceKind::DevelopmentFolder : PluginInstallPreview::SourceKind::Archive;
            preview.pluginID = candidate.id;
            preview.name = candidate.name;
            preview.version = candidate.version;
            preview.apiVersion = candidate.apiVersion;
            preview.permissions = candidate.permissions;
            preview.packageSHA256 = outcome->sha256;
            try {
                const InstalledState installed = installedState(candidate.id);
                if (installed.version) {
                    const auto current = PluginSemanticVersion::parse(*installed.version);
                    const auto next = PluginSemanticVersion::parse(candidate.version);
                    // Only a strictly newer version passes: 1.3.0 over 1.2.0 does, 1.2.0 over
                    // 1.2.0 does not. A version that cannot be parsed on either side is refused as
                    // well, since no order can be told.
                    if (!current || !next || !(*current < *next))
                        throw PluginPackageError::versionNotNewer(*installed.version, candidate.version);
                }
                preview.installedVersion = installed.version;
                preview.installedEnabled = installed.enabled;
            } catch (const std::exception& e) {
                done(std::nullopt, errorText(e));
                return;
            }
            done(preview, std::nullopt);
        });
}

void PluginRuntime::install(const QString& path, const PluginInstallPreview& approved, Completion done)
{
    done = tracked(std::move(done));
    const QString source = standardizedPath(path);
    if (source != standardizedPath(approved.sourcePath)) {
        done(PluginPackageError::packageChanged().description());
        return;
    }
    if (!existsAt(source)) {
        done(PluginPackageError::fileNotFound(source).description());
        return;
    }
    const bool folder = QFileInfo(source).isDir();
    // The path must still be of the kind that was approved. An archive also needs the approved
    // hash, for without it nothing would tie the file to the preview.
    if (folder != (approved.sourceKind == PluginInstallPreview::SourceKind::DevelopmentFolder)
        || (!folder && !approved.packageSHA256)) {
        done(PluginPackageError::packageChanged().description());
        return;
    }
    if (!folder && !hasPackageExtension(source)) {
        done(PluginPackageError::unsupportedFile(QFileInfo(source).fileName()).description());
        return;
    }
    const QString id = approved.pluginID;
    // Compares both optionals, so "not installed" matches only "not installed". An approval given
    // over an enabled 1.2.0 no longer holds once 1.2.0 is disabled or another version is in place.
    auto approves = [approved](const InstalledState& state) {
        return state.version == approved.installedVersion && state.enabled == approved.installedEnabled;
    };
    InstalledState before;
    try {
        before = installedState(id);
    } catch (const std::exception& e) {
        done(errorText(e));
        return;
    }
    if (!approves(before)) {
        done(PluginPackageError::packageChanged().description());
        return;
    }
    if (folder && source == before.target) {
        done(PluginManifestError::invalid(QStringLiteral("plugin is already in the install directory")).description());
        return;
    }

    const QString root = standardizedPath(m_manager->pluginsRoot());
    // Staging lies in the plug-in root itself, so that moving it to the target is a rename within
    // one folder instead of a second copy. The UUID keeps two installs of the same plug-in apart.
    const QString staging = root + QStringLiteral("/.installing-") + id + QLatin1Char('-') + newUUID();
    const QString workFolder = folder ? QString() : m_temporaryDirectory + QStringLiteral("/QivletPluginInstall-") + newUUID();
    runPackageWork(
        [source, folder, workFolder, root, staging, approved](const std::atomic<bool>* cancel) {
            const RemovedOnExit cleanup(workFolder);
            QString directory = source;
            std::optional<QString> hash;
            if (!folder) {
                // The approved hash goes into the extraction and the resulting one into the
                // comparison below; for a folder the hash stays empty and the manifest alone is
                // compared.
                const auto extracted = PluginPackageArchive::extractPluginDirectory(source, workFolder, approved.packageSHA256, cancel);
                directory = extracted.directory;
                hash = extracted.sha256;
            }
            if (!approved.matches(checkCandidate(directory), hash))
                throw PluginPackageError::packageChanged();
            if (!QDir().mkpath(root))
                PluginTreeWalker::throwFileError(root, errno);
            try {
                PluginTreeWalker::copy(directory, staging, cancel);
                // What was copied is what was approved, even if the folder changed meanwhile.
                PluginManifest staged = checkCandidate(staging);
                if (!approved.matches(staged, hash))
                    throw PluginPackageError::packageChanged();
                return PackageOutcome{std::move(staged), hash};
            } catch (...) {
                // A partial copy must not stay in the plug-in root. The exception goes on to
                // runPackageWork, which reports it.
                removeFolder(staging);
                throw;
            }
        },
        [this, id, staging, before, approves, done](std::optional<PackageOutcome> outcome, std::optional<QString> error) {
            if (!outcome) {
                done(error);
                return;
            }
            // Every ending from here on goes through this. After a successful install the staging
            // folder has been renamed away and the removal finds nothing.
            auto finish = [staging, done](std::optional<QString> error) {
                removeFolder(staging);
                done(error);
            };
            // Compared again here, with no wait until the plug-in root changes.
            InstalledState now;
            try {
                now = installedState(id);
            } catch (const std::exception& e) {
                finish(errorText(e));
                return;
            }
            // The target is compared too, because the same version in the same state may have
            // moved to another folder since the job began.
            if (!approves(now) || now.target != before.target) {
                finish(PluginPackageError::packageChanged().description());
                return;
            }
            // This tests whether there is a state, not whether it is true: a disabled plug-in
            // holds false and is updated, and only one that is not installed takes the first
            // branch. The backup is placed beside the target, so that moving there and back are
            // plain renames.
            if (!now.enabled)
                activateNewPlugin(id, staging, now.target, finish);
            else
                updatePlugin({id, staging, now.target, QFileInfo(now.target).path() + QStringLiteral("/.backup-") + id + QLatin1Char('-') + newUUID(), *now.enabled},
                             finish);
        });
}

void PluginRuntime::activateNewPlugin(const QString& id, const QString& staging, const QString& target, Completion done)
{
    QString error;
    if (!renameNoReplace(staging, target, &error)) {
        // `moved` is false: whatever is at the target did not come from this install and must
        // stay.
        failNewPlugin(id, target, false, error, done);
        return;
    }
    PluginManifest manifest;
    try {
        manifest = PluginManifest::load(target);
    } catch (const std::exception& e) {
        failNewPlugin(id, target, true, errorText(e), done);
        return;
    }
    // Set before the load, so that a disabled mark left from an earlier installation of this id
    // does not outlast the new one.
    m_preferences.setEnabled(true, id);
    QPointer<PluginRuntime> self(this);
    // Both callbacks use `self` without a check because loadInstalled makes it first and calls
    // neither when the runtime is gone.
    loadInstalled(
        manifest,
        [self, done] {
            self->post();
            done(std::nullopt);
        },
        [self, id, target, done](const QString& error) { self->failNewPlugin(id, target, true, error, done); });
}

void PluginRuntime::loadInstalled(const PluginManifest& manifest, std::function<void()> loaded,
                                  std::function<void(const QString&)> failed)
{
    QPointer<PluginRuntime> self(this);
    m_manager->load(manifest, [self, loaded, failed](std::optional<QString> error) {
        if (!self)
            return;
        if (error) {
            failed(*error);
            return;
        }
        self->m_started = true;
        loaded();
    });
}

void PluginRuntime::failNewPlugin(const QString& id, const QString& target, bool moved, const QString& error, const Completion& done)
{
    m_preferences.setEnabled(true, id);
    if (moved)
        removeFolder(target);
    post();
    done(error);
}

void PluginRuntime::updatePlugin(const Update& update, Completion done)
{
    QPointer<PluginRuntime> self(this);
    // The order is: stop the old version, move it to the backup, move staging into its place, read
    // the manifest, start. The flags given to rollBack tell how far this came: false, false means
    // nothing moved; false, true means the old files are in the backup; true, true means the new
    // ones are in place as well.
    m_manager->unload(update.id, [self, update, done] {
        if (!self)
            return;
        QString error;
        if (!renameNoReplace(update.target, update.backup, &error)) {
            self->rollBack(update, false, false, error, done);
            return;
        }
        if (!renameNoReplace(update.staging, update.target, &error)) {
            self->rollBack(update, false, true, error, done);
            return;
        }
        PluginManifest manifest;
        try {
            manifest = PluginManifest::load(update.target);
        } catch (const std::exception& e) {
            self->rollBack(update, true, true, errorText(e), done);
            return;
        }
        // A disabled plug-in is not started for a trial, so a readable manifest is enough to give
        // up the backup.
        if (!update.wasEnabled) {
            self->m_preferences.setEnabled(false, update.id);
            self->removeInBackground(update.backup);
            self->post();
            done(std::nullopt);
            return;
        }
        self->m_preferences.setEnabled(true, update.id);
        self->loadInstalled(
            manifest,
            [self, update, done] {
                // The backup goes only now that the new version has loaded; until then rollBack
                // needs it.
                self->removeInBackground(update.backup);
                self->post();
                done(std::nullopt);
            },
            [self, update, done](const QString& error) { self->rollBack(update, true, true, error, done); });
    });
}

void PluginRuntime::rollBack(const Update& update, bool newInPlace, bool movedOld, const QString& updateError, Completion done)
{
    QPointer<PluginRuntime> self(this);
    // Also unloads after a failed start, before the folder under the plug-in is removed.
    m_manager->unload(update.id, [self, update, newInPlace, movedOld, updateError, done] {
        if (!self)
            return;
        QStringList problems;
        // The new version has to go first, since renameNoReplace does not move the backup onto an
        // existing folder. If the removal fails, the restore fails too and both problems are
        // reported; the backup then stays on disk.
        if (newInPlace && existsAt(update.target) && !QDir(update.target).removeRecursively())
            problems.append(QStringLiteral("remove failed version: could not remove ") + update.target);
        QString error;
        if (movedOld && !renameNoReplace(update.backup, update.target, &error))
            problems.append(QStringLiteral("restore old files: ") + error);
        // The caller gets an error even when the old version runs again, because the update did
        // fail. Without problems it is the update's own error; otherwise rollbackFailed joins that
        // with the list, separated by "; ".
        auto finish = [self, updateError, done](const QStringList& problems) {
            if (self)
                self->post();
            done(problems.isEmpty() ? updateError
                                    : PluginPackageError::rollbackFailed(updateError, problems.join(QStringLiteral("; "))).description());
        };
        if (!update.wasEnabled) {
            self->m_preferences.setEnabled(false, update.id);
            finish(problems);
            return;
        }
        self->m_preferences.setEnabled(true, update.id);
        // Without a target the restore has failed and its reason is in the list already, so there
        // is nothing to start.
        if (!existsAt(update.target)) {
            finish(problems);
            return;
        }
        PluginManifest manifest;
        try {
            manifest = PluginManifest::load(update.target);
        } catch (const std::exception& e) {
            finish(problems << QStringLiteral("restart old version: ") + errorText(e));
            return;
        }
        // The lambda is mutable because it adds to its own copy of the problems. A failed restart
        // is one more entry in the list and leaves the restored files where they are.
        self->m_manager->load(manifest, [self, problems, finish](std::optional<QString> error) mutable {
            if (error)
                problems.append(QStringLiteral("restart old version: ") + *error);
            else if (self)
                self->m_started = true;
            finish(problems);
        });
    });
}
