/*
 * Undoes the lever's edits to Cursor's two permission files, one restore() for each. A marker
 * means there was no file before, so the target is removed; otherwise the snapshot, if there is
 * one, is moved back over the target. With neither, the target stays as it is.
 */
#include "agentmanager/CursorLeverRestore.h"

#include "agentmanager/AgentManagerLog.h"
#include "foundation/FileLock.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// QFileInfo::exists() follows links, so a dangling link needs the second test.
bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

}  // namespace

namespace CursorLeverRestore {

void restoreBoth()
{
    const QDir cursor(Paths::cursorDir());
    restore(Paths::cursorCliConfig(), cursor.filePath(QStringLiteral(".qivlet_had_no_cli_config")));
    restore(Paths::cursorPermissions(), cursor.filePath(QStringLiteral(".qivlet_had_no_permissions_json")));
}

void restore(const QString& targetPath, const QString& markerPath)
{
    const QString folder = QFileInfo(targetPath).absolutePath();
    if (!QFileInfo(folder).isDir())
        return;
    // The hook command takes the same lock while it relaxes or restores these files.
    const FileLock lock(FileLock::folderLockPath(folder));
    if (!lock.held()) {
        qCWarning(lcAgentManager) << "Cursor lever restore skipped:" << lock.error();
        return;
    }
    const QString snapshot = targetPath + QLatin1String(".qivlet.lever0.bak");
    if (exists(markerPath)) {
        // The marker outlives a failed removal, so a later call can try again.
        if (exists(targetPath) && !QFile::remove(targetPath))
            return;
        QFile::remove(markerPath);
        QFile::remove(snapshot);
        return;
    }
    if (!exists(snapshot))
        return;
    // The rename replaces the target in one step and uses up the snapshot, so a repeated call
    // finds nothing to move.
    if (std::rename(QFile::encodeName(snapshot).constData(), QFile::encodeName(targetPath).constData()) != 0)
        qCWarning(lcAgentManager) << "Cursor lever restore failed:" << std::strerror(errno);
}

}  // namespace CursorLeverRestore
