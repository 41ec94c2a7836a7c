/*
 * Turns plug-in folders into running child processes and keeps track of them until they end. An id
 * waits in m_loading while its handshake runs and moves to m_loaded once that succeeds; unloading
 * or an exit takes it out again. Waiting is done through completions, so chains such as loadNext
 * and unloadNext call themselves from the completion of the step before. Those completions hold
 * the manager by QPointer, because it can be destroyed while a child is still starting or
 * stopping. Problems with a folder or a process collect in m_failures.
 */
#include "plugins/PluginManager.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <cstdio>

namespace {

// Posted when a loaded plug-in ends by itself; the load and unload paths here do not post it.
const QString kDidChange = QStringLiteral("dev.qivlet.pluginRuntimeDidChange");

void printLine(const QString& line)
{
    // Text and newline go out in one write, and the flush makes the line visible at once even if
    // stderr is redirected.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Compares ownership, not addresses. This also works after the weak pointer has expired, when
// lock() would give null and a new client could sit at the old address.
bool sameClient(const std::weak_ptr<PluginClient>& a, const std::shared_ptr<PluginClient>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

QString PluginManager::defaultPluginsRoot()
{
    return Paths::pluginsRoot();
}

PluginManager::PluginManager(QString pluginsRoot, HostAppInfo appInfo, Scheduler& scheduler, QObject* parent,
                             PluginHostServices services)
    : QObject(parent),
      m_pluginsRoot(std::move(pluginsRoot)),
      m_appInfo(std::move(appInfo)),
      m_scheduler(scheduler),
      m_services(std::move(services))
{
}

PluginManager::~PluginManager()
{
    // A client still loading or stopping would go on with this manager's
    // scheduler, which may go right after it.
    for (const std::weak_ptr<PluginClient>& weak : m_clients) {
        // Clients already destroyed give null here and are passed over.
        if (const std::shared_ptr<PluginClient> client = weak.lock())
            client->abandon();
    }
}

// Collects every permission the host lacks before raising, so one error names them all. They are
// listed once and sorted: "host/z", "host/b", "host/z" would be reported as "host/b, host/z".
void PluginManager::validateHostPermissions(const PluginManifest& manifest)
{
    QStringList unsupported;
    for (const QString& permission : manifest.permissions) {
        if (!PluginHost::availableHostMethods().contains(permission) && !unsupported.contains(permission))
            unsupported.append(permission);
    }
    if (unsupported.isEmpty())
        return;
    std::sort(unsupported.begin(), unsupported.end());
    throw PluginManifestError::invalid(QStringLiteral("unsupported permissions: ") + unsupported.join(QStringLiteral(", ")));
}

// Reads the manifests anew on each call and starts nothing. A missing root gives an empty list,
// and a broken folder is recorded and skipped so that the others still get through.
QList<PluginManifest> PluginManager::discover()
{
    QList<PluginManifest> result;
    const QDir root(m_pluginsRoot);
    if (!root.exists())
        return result;
    // Unsorted, so of two folders with the same id the one listed first is accepted and the other
    // becomes a failure.
    const QFileInfoList entries = root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    QSet<QString> accepted;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')) || !entry.isDir())
            continue;
        const QString folder = entry.filePath();
        try {
            PluginManifest manifest = PluginManifest::load(folder);
            if (accepted.contains(manifest.id)) {
                recordFailure({manifest.id, folder, QStringLiteral("Duplicate plugin id: ") + manifest.id});
                continue;
            }
            accepted.insert(manifest.id);
            result.append(std::move(manifest));
        } catch (const PluginManifestError& error) {
            // No id is given because the manifest may not have been readable. Such an entry shows
            // up in failures() but failure(id) cannot find it.
            recordFailure({std::nullopt, folder, error.description()});
            printLine(QStringLiteral("[PluginManager] skip ") + entry.fileName() + QStringLiteral(": ") + error.description());
        }
    }
    return result;
}

void PluginManager::loadAll(const QSet<QString>& excluding, std::function<void(int)> done)
{
    // Must come before discover(), which already adds failures of its own for this round.
    m_failures.clear();
    QList<PluginManifest> manifests = discover();
    loadNext(std::move(manifests), excluding, int(m_loaded.size()), std::move(done));
}

void PluginManager::loadEach(QList<PluginManifest> manifests, std::function<void(int)> done)
{
    // Unlike loadAll, this keeps the failures recorded earlier and excludes no id.
    loadNext(std::move(manifests), {}, int(m_loaded.size()), std::move(done));
}

// Takes one manifest off the list, loads it and goes on from its completion, whether or not it
// failed. The result is the growth of m_loaded since the chain began: with 2 loaded before and 3
// manifests of which one fails, done gets 4 - 2 = 2. A plug-in that was loaded already adds
// nothing.
void PluginManager::loadNext(QList<PluginManifest> manifests, QSet<QString> excluding, int before, std::function<void(int)> done)
{
    while (!manifests.isEmpty() && excluding.contains(manifests.first().id))
        manifests.removeFirst();
    if (manifests.isEmpty()) {
        if (done)
            done(int(m_loaded.size()) - before);
        return;
    }
    const PluginManifest manifest = manifests.takeFirst();
    QPointer<PluginManager> self(this);
    load(manifest, [self, manifest, manifests, excluding, before, done](std::optional<QString> error) {
        // With the manager gone the chain ends here, and the caller's done is not called.
        if (!self)
            return;
        if (error) {
            self->recordFailure({manifest.id, manifest.directory, *error});
            printLine(QStringLiteral("[PluginManager] load ") + manifest.id + QStringLiteral(" failed: ") + *error);
        }
        self->loadNext(manifests, excluding, before, done);
    });
}

// Checks everything that needs no process first, then starts the child and finishes after the
// initialize handshake. Loading an id that is already loaded counts as success and keeps the
// running process. Early outcomes call done before load returns, so callers must be ready for
// that.
void PluginManager::load(const PluginManifest& manifest, Completion done)
{
    const QString id = manifest.id;
    if (m_loaded.count(id)) {
        done(std::nullopt);
        return;
    }
    // A second load while the first is under way would start a second process.
    if (m_loading.contains(id)) {
        done(QStringLiteral("Plugin is already loading: ") + id);
        return;
    }
    ResolvedEntrypoint resolved;
    try {
        // The launch uses the very file the runtime check found.
        resolved = manifest.resolvedEntrypoint();
        validateHostPermissions(manifest);
    } catch (const PluginManifestError& error) {
        done(error.description());
        return;
    }

    // When the last reference goes, the client is passed to releaseLater instead of being deleted
    // on the spot. That last reference may sit in a completion the client itself is running.
    std::shared_ptr<PluginClient> client(
        new PluginClient(resolved.executable, resolved.arguments, resolved.environment, resolved.workingDirectory, m_scheduler),
        &PluginClient::releaseLater);
    client->setName(id);
    // Drops entries of destroyed clients, so the list does not grow with every load over the
    // manager's life.
    std::erase_if(m_clients, [](const std::weak_ptr<PluginClient>& weak) { return weak.expired(); });
    m_clients.push_back(client);
    auto host = std::make_shared<PluginHost>(client, m_appInfo, QSet<QString>(manifest.permissions.begin(), manifest.permissions.end()),
                                             m_services);
    // Handlers are in place before start(), so the child's first message already meets them.
    host->registerDefaultHandlers();

    QPointer<PluginManager> self(this);
    // The client keeps this handler, so a shared pointer captured in it would make the client own
    // itself.
    const std::weak_ptr<PluginClient> weakClient = client;
    client->setTerminationHandler([self, id, weakClient](std::optional<qint32> status) {
        if (!self)
            return;
        // Queued, so the entry is removed and the host cleaned up from the event loop and not in
        // the middle of the client's own callback. By then the id may belong to a newer process,
        // which is why the client travels along.
        QMetaObject::invokeMethod(
            self.data(),
            [self, id, weakClient, status] {
                if (self)
                    self->pluginDidTerminate(id, weakClient, status);
            },
            Qt::QueuedConnection);
    });

    // Shared ending for failures after the client exists. The id leaves m_loading first, the host
    // is cleaned up, and done hears the message only when the stop has finished. The captured
    // client and host stay alive until then.
    auto fail = [self, id, client, host, done](const QString& message) {
        if (self)
            self->m_loading.remove(id);
        host->cleanup();
        client->stop(failedLoadGrace, [client, done, message] { done(message); });
    };

    // Set before start(), so a second load of this id is refused from here on; fail takes it out
    // again if the start does not work.
    m_loading.insert(id);
    QString startError;
    if (!client->start(&startError)) {
        fail(QStringLiteral("Plugin process failed to start: ") + startError);
        return;
    }
    client->initialize(m_appInfo, PluginHost::availableHostMethods(), initializeTimeout,
                       [self, manifest, host, fail, done](std::optional<PluginInitializeResult> initialize, const QString& error) {
                     if (!initialize) {
                         fail(error);
                         return;
                     }
                     // The plug-in counts as loaded only after the initialized notice went out
                     // without an error.
                     if (const auto failure = host->client()->sendInitialized()) {
                         fail(failure->description());
                         return;
                     }
                     if (!self)
                         return;
                     self->m_loading.remove(manifest.id);
                     // Stored before done runs, so the caller finds the plug-in through plugin(id)
                     // in its completion.
                     self->m_loaded[manifest.id] = LoadedPlugin{manifest, host, initialize};
                     done(std::nullopt);
                 });
}

// An id that is not in m_loaded, which includes one still loading, finishes at once.
void PluginManager::unload(const QString& id, std::function<void()> done)
{
    const auto it = m_loaded.find(id);
    if (it == m_loaded.end()) {
        if (done)
            done();
        return;
    }
    LoadedPlugin plugin = std::move(it->second);
    // Erased before the stop begins. The exit that follows then finds no entry in
    // pluginDidTerminate and is not recorded as a failure.
    m_loaded.erase(it);
    stopLoaded(std::move(plugin), std::move(done));
}

// Asks for a shutdown first and stops the process after that. The host is cleaned up between the
// two, so its handlers remain available while the child winds down.
void PluginManager::stopLoaded(LoadedPlugin plugin, std::function<void()> done)
{
    std::shared_ptr<PluginClient> client = plugin.host->client();
    const std::shared_ptr<PluginHost> host = plugin.host;
    client->shutdown(shutdownTimeout, [client, host, done] {
        host->cleanup();
        client->stop(unloadGrace, [client, done] {
            if (done)
                done();
        });
    });
}

void PluginManager::unloadAll(std::function<void()> done)
{
    // The ids are copied because unload erases from the map that this loop walks.
    QStringList ids;
    for (const auto& [id, plugin] : m_loaded)
        ids.append(id);
    unloadNext(ids, std::move(done));
}

void PluginManager::unloadEach(QStringList ids, std::function<void()> done)
{
    unloadNext(std::move(ids), std::move(done));
}

// Stops one plug-in at a time; the next begins when the completion of the one before arrives. An
// empty list calls done at once.
void PluginManager::unloadNext(QStringList ids, std::function<void()> done)
{
    if (ids.isEmpty()) {
        if (done)
            done();
        return;
    }
    const QString id = ids.takeFirst();
    QPointer<PluginManager> self(this);
    unload(id, [self, ids, done] {
        if (self)
            self->unloadNext(ids, done);
    });
}

void PluginManager::reload(const QString& id, Completion done)
{
    QPointer<PluginManager> self(this);
    unload(id, [self, id, done] {
        if (!self)
            return;
        // The folder is read again after the stop, so an edited manifest takes effect. Problems in
        // other folders are recorded on the way too.
        const QList<PluginManifest> manifests = self->discover();
        const auto found = std::find_if(manifests.begin(), manifests.end(), [&](const PluginManifest& m) { return m.id == id; });
        if (found == manifests.end()) {
            done(PluginManifestError::invalid(QStringLiteral("plugin is not installed: ") + id).description());
            return;
        }
        self->load(*found, done);
    });
}

QList<LoadedPlugin> PluginManager::allLoaded() const
{
    QList<LoadedPlugin> result;
    for (const auto& [id, plugin] : m_loaded)
        result.append(plugin);
    return result;
}

std::optional<LoadedPlugin> PluginManager::plugin(const QString& id) const
{
    const auto it = m_loaded.find(id);
    if (it == m_loaded.end())
        return std::nullopt;
    return it->second;
}

std::optional<PluginLoadFailure> PluginManager::failure(const QString& id) const
{
    // Searched from the end, so the entry added last for this id wins.
    for (auto it = m_failures.crbegin(); it != m_failures.crend(); ++it) {
        if (it->pluginID && *it->pluginID == id)
            return *it;
    }
    return std::nullopt;
}

void PluginManager::forgetFailuresOf(const QString& manifestDirectory)
{
    m_failures.removeIf([&](const PluginLoadFailure& f) {
        // Both sides are cleaned, so "/p/a/" and "/p/a" count as the same folder.
        return QDir::cleanPath(f.manifestDirectory) == QDir::cleanPath(manifestDirectory);
    });
}

void PluginManager::recordFailure(const PluginLoadFailure& failure)
{
    // discover() can meet the same broken folder many times, and an equal entry is kept just once.
    if (!m_failures.contains(failure))
        m_failures.append(failure);
}

void PluginManager::pluginDidTerminate(const QString& id, const std::weak_ptr<PluginClient>& client, std::optional<qint32> status)
{
    const auto it = m_loaded.find(id);
    // A late report of an earlier process never removes a newer one.
    if (it == m_loaded.end() || !sameClient(client, it->second.host->client()))
        return;
    // The local copy keeps the host, and through it the client, alive after the erase; the cause
    // below is read from that client.
    const LoadedPlugin plugin = std::move(it->second);
    m_loaded.erase(it);
    // A plug-in the client stopped for what it sent is told by that cause.
    const std::optional<PluginClientError>& cause = plugin.host->client()->endCause();
    // Without a cause or a status, closed output is all that is known. A status of 1 reads "Plugin
    // process exited with status 1".
    const QString message = cause    ? cause->description()
                            : status ? QStringLiteral("Plugin process exited with status %1").arg(*status)
                                     : QStringLiteral("Plugin process closed its output");
    plugin.host->cleanup();
    recordFailure({id, plugin.manifest.directory, message});
    // Posted last, so whoever reads allLoaded() or failures() in response sees the plug-in gone
    // and its failure recorded.
    NotificationCenter::defaultCenter().post(kDidChange);
}
