#pragma once

#include "foundation/Scheduler.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>

// Watches the plug-in root for plug-ins placed in it or taken out: the root's
// listing, each plug-in folder's listing and its plugin.json. Changes that come
// close together are told once, `settle` after the last of them and at most
// `longest` after the first, with the plug-in folders they touched. While the
// root does not exist, its nearest existing parent folder is watched until it
// appears.
class PluginFolderWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds settle{700};
    static constexpr std::chrono::milliseconds longest{3000};

    PluginFolderWatch(QString root, Scheduler& scheduler, QObject* parent = nullptr);
    ~PluginFolderWatch() override;

    const QString& root() const { return m_root; }
    // False when the system refused to watch the root (or its parent): changes
    // then go unseen.
    bool isWatching() const { return m_watching; }

signals:
    // The root's direct sub-folders that changed, as paths under the root, and
    // the root itself when its own listing changed.
    void changed(const QSet<QString>& folders);

private:
    void arm();
    void note(const QString& path);
    void fire();

    QString m_root;
    Scheduler& m_scheduler;
    QFileSystemWatcher m_watcher;
    QSet<QString> m_touched;
    Scheduler::TimerId m_timer = 0;
    std::chrono::milliseconds m_firstChange{0};
    bool m_watching = false;
};
