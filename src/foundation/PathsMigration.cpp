/*
 * Lists old and new paths in run(), then hands each pair to a LegacyTreeMover, which renames whole
 * folders where it can and otherwise merges them entry by entry. The mover notes the folders it
 * took something from, and run() calls removeEmptiedFolders() last so that those left empty go
 * too. An entry that cannot be moved stays where it is and gets a line in the result, so a later
 * run tries it again.
 */
#include "foundation/PathsMigration.h"

#include "foundation/FileLock.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <vector>

namespace {

struct LegacyPlace {
    QString from;
    QString to;
};

QString parentFolder(const QString& path) { return QFileInfo(path).path(); }

// exists() follows links and is false for a dangling one, so isSymLink() is asked as well;
// otherwise a broken link would be skipped as a source and overwritten as a target.
bool entryExists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// A real folder, not a link to one.
bool isRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

class LegacyTreeMover {
public:
    explicit LegacyTreeMover(QString library) : m_library(std::move(library)) {}

    void move(const QString& from, const QString& to)
    {
        const QFileInfo source(from);
        if (!entryExists(from))
            return;
        if (isRealFolder(source))
            moveFolder(from, to);
        else
            moveEntry(source, to);
    }

    void remove(const QString& path)
    {
        if (entryExists(path) && QFile::remove(path)) {
            m_lines << QStringLiteral("removed %1 (the systemd user unit is the agent's service)").arg(path);
            touch(path);
        }
    }

    // Removes the emptied folders of the old tree, deepest first; one that still
    // holds anything stays.
    void removeEmptiedFolders()
    {
        std::vector<QString> folders(m_touched.begin(), m_touched.end());
        // A child has more slashes in its path than its parent, so it is removed first and the
        // parent can then count as empty.
        std::sort(folders.begin(), folders.end(),
                  [](const QString& a, const QString& b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
        for (const QString& folder : folders) {
            if (isRealFolder(QFileInfo(folder)) && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                && QDir().rmdir(folder))
                m_lines << QStringLiteral("removed the empty folder %1").arg(folder);
        }
    }

    const QStringList& lines() const { return m_lines; }

private:
    // The folder and those above it up to ~/Library: the ones the move may empty.
    void touchFolder(QString folder)
    {
        // For ~/Library/Application Support/QivletConfig this notes that folder, Application
        // Support and ~/Library itself. A folder outside the library fails the test at once and is
        // not noted, so the clean-up cannot remove it; the added slash keeps a sibling such as
        // ~/Library2 out.
        for (; folder == m_library || folder.startsWith(m_library + QLatin1Char('/')); folder = parentFolder(folder)) {
            m_touched.insert(folder);
            if (folder == m_library)
                break;
        }
    }
    void touch(const QString& path) { touchFolder(parentFolder(path)); }

    void moveFolder(const QString& from, const QString& to)
    {
        const QFileInfo target(to);
        if (!entryExists(to)) {
            QDir().mkpath(parentFolder(to));
            // Renaming moves the whole tree in one step; only the folders above are noted then,
            // since `from` itself no longer exists.
            if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
                m_lines << QStringLiteral("moved %1 → %2").arg(from, to);
                touch(from);
                return;
            }
            // Another file system: the folder is made anew and filled entry by entry.
            if (!QDir().mkpath(to)) {
                m_lines << QStringLiteral("kept %1 (cannot create %2)").arg(from, to);
                return;
            }
        } else if (!isRealFolder(target)) {
            m_lines << QStringLiteral("kept %1 (%2 is not a folder)").arg(from, to);
            return;
        }
        const QDir source(from);
        // move() comes back here for subfolders, so two trees merge at every depth and the age
        // rule in moveEntry() decides file by file.
        for (const QString& name : source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            move(source.filePath(name), QDir(to).filePath(name));
        touchFolder(from);
    }

    void moveEntry(const QFileInfo& source, const QString& to)
    {
        const QString from = source.filePath();
        const QFileInfo target(to);
        const bool replacing = entryExists(to);
        if (replacing) {
            // Only an older file of the same kind gives way.
            const bool older = target.isFile() && !target.isSymLink() && source.isFile() && !source.isSymLink()
                               && target.lastModified() < source.lastModified();
            // A target from 10:00 gives way to a source from 12:00; equal times, a link on either
            // side or a folder as the target leave both in place.
            if (!older) {
                m_lines << QStringLiteral("kept %1 (%2 is as new or newer)").arg(from, to);
                return;
            }
        }
        QDir().mkpath(parentFolder(to));
        const QByteArray native = QFile::encodeName(to);
        if (::rename(QFile::encodeName(from).constData(), native.constData()) != 0) {
            // Saved at once, because the file calls below may change errno.
            const int error = errno;
            // Another file system: a copy beside the target replaces it, then the old one goes.
            const QString copy = to + QStringLiteral(".moving");
            // QFile::copy() does not overwrite, so a copy left by an interrupted run would block
            // this one.
            QFile::remove(copy);
            // Only a crossing of file systems (EXDEV) leads to a copy. A link is not copied, since
            // QFile::copy() would write the contents it points to. The copy sits in the target's
            // folder, so the second rename stays on one file system and the target is replaced
            // whole or not at all.
            if (error != EXDEV || source.isSymLink() || !QFile::copy(from, copy)
                || ::rename(QFile::encodeName(copy).constData(), native.constData()) != 0) {
                QFile::remove(copy);
                m_lines << QStringLiteral("kept %1 (cannot move it to %2)").arg(from, to);
                return;
            }
            QFile::remove(from);
        }
        m_lines << (replacing ? QStringLiteral("moved %1 → %2 (over an older file)") : QStringLiteral("moved %1 → %2"))
                       .arg(from, to);
        touch(from);
    }

    const QString m_library;
    std::set<QString> m_touched;
    QStringList m_lines;
};

}  // namespace

namespace PathsMigration {

QStringList run()
{
    const QString library = Paths::legacyLibrary();
    const QString support = library + QStringLiteral("/Application Support");
    const QString ours = support + QStringLiteral("/QivletConfig");
    // Our folder's entries with a place of their own; the rest of it goes to the data folder.
    std::vector<LegacyPlace> moves{
        {ours + QStringLiteral("/current-ide-state.json"), Paths::liveStateFile()},
        {ours + QStringLiteral("/diagnostics"), Paths::diagnosticsDir()},
        {ours + QStringLiteral("/plugins"), Paths::defaultPluginsDir()},
    };
    // Must name the same entries as the list above: a name missing here would be queued twice, the
    // second time for the data folder.
    const QStringList placed{QStringLiteral("current-ide-state.json"), QStringLiteral("diagnostics"), QStringLiteral("plugins")};
    for (const QString& name : QDir(ours).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!placed.contains(name))
            moves.push_back({ours + QLatin1Char('/') + name, Paths::applicationData() + QLatin1Char('/') + name});
    }
    moves.push_back({support + QStringLiteral("/QivletStudio"), parentFolder(Paths::voiceInputStoreFile())});
    moves.push_back({support + QStringLiteral("/NimboKeyboard"), parentFolder(Paths::typelessConfigFile())});
    const QString plist = Paths::launchAgentPlist();
    const bool anything = entryExists(plist)
                          || std::any_of(moves.begin(), moves.end(), [](const LegacyPlace& move) { return entryExists(move.from); });
    if (!anything)
        return {};

    QDir().mkpath(Paths::applicationState());
    const FileLock lock(FileLock::folderLockPath(Paths::applicationState()));
    if (!lock.held()) {
        // Moved at a later start: never beside another copy that moves the same tree.
        qWarning("the old tree in %s is not moved now: %s", qPrintable(library), qPrintable(lock.error()));
        return {};
    }
    LegacyTreeMover mover(library);
    // The list was made before the lock was held; a pair that another process has moved meanwhile
    // is skipped by move().
    for (const LegacyPlace& move : moves)
        mover.move(move.from, move.to);
    mover.remove(plist);
    mover.removeEmptiedFolders();
    return mover.lines();
}

}  // namespace PathsMigration
