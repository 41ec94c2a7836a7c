#include "plugins/PluginFolderWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

PluginFolderWatch::PluginFolderWatch(QString root, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_root(QDir::cleanPath(QFileInfo(root).absoluteFilePath())), m_scheduler(scheduler)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PluginFolderWatch::note);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PluginFolderWatch::note);
    arm();
}

// The scheduler may be gone already (the application's goes before its other
// children): a timer still set finds this watch gone and does nothing.
PluginFolderWatch::~PluginFolderWatch() = default;

// What is watched follows what is there: the root, its plug-in folders (not the
// hidden ones, which are the installer's) and their manifests.
void PluginFolderWatch::arm()
{
    QStringList wanted;
    QString anchor = m_root;
    if (QFileInfo(m_root).isDir()) {
        wanted << m_root;
        const QDir root(m_root);
        for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString folder = root.filePath(name);
            wanted << folder;
            const QString manifest = folder + QStringLiteral("/plugin.json");
            if (QFileInfo::exists(manifest))
                wanted << manifest;
        }
    } else {
        while (!QFileInfo(anchor).isDir() && anchor != QDir::rootPath())
            anchor = QFileInfo(anchor).path();
        wanted << anchor;
    }
    QStringList stale;
    for (const QString& path : m_watcher.directories() + m_watcher.files())
        if (!wanted.contains(path))
            stale << path;
    if (!stale.isEmpty())
        m_watcher.removePaths(stale);
    QStringList missing;
    const QStringList watched = m_watcher.directories() + m_watcher.files();
    for (const QString& path : wanted)
        if (!watched.contains(path))
            missing << path;
    if (!missing.isEmpty())
        m_watcher.addPaths(missing);
    m_watching = m_watcher.directories().contains(anchor);
}

void PluginFolderWatch::note(const QString& path)
{
    // A path under the root stands for the plug-in folder it belongs to.
    const QString prefix = m_root + QLatin1Char('/');
    QString folder = m_root;
    if (path.startsWith(prefix)) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), prefix.size());
        folder = slash < 0 ? path : path.left(slash);
    }
    m_touched.insert(folder);
    const std::chrono::milliseconds now = m_scheduler.clock().monotonic();
    if (!m_timer)
        m_firstChange = now;
    m_scheduler.cancel(m_timer);
    const std::chrono::milliseconds delay = std::min(settle, std::max(m_firstChange + longest - now, std::chrono::milliseconds(0)));
    m_timer = m_scheduler.singleShot(delay, [self = QPointer<PluginFolderWatch>(this)] {
        if (self)
            self->fire();
    });
}

void PluginFolderWatch::fire()
{
    m_timer = 0;
    arm();
    emit changed(std::exchange(m_touched, {}));
}
