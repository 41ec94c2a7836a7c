/*
 * Keeps one folder path and tests on every read that it is still a directory, since it may vanish
 * between two panels.
 */
#include "app/FileDialogStartFolder.h"

#include <QDir>
#include <QFileInfo>

QUrl FileDialogStartFolder::folder() const
{
    const bool usable = !m_last.isEmpty() && QFileInfo(m_last).isDir();
    return QUrl::fromLocalFile(usable ? m_last : QDir::homePath());
}

void FileDialogStartFolder::rememberFile(const QUrl& file)
{
    if (file.isLocalFile())
        remember(QFileInfo(file.toLocalFile()).absolutePath());
}

void FileDialogStartFolder::rememberFolder(const QUrl& folder)
{
    // A trailing slash must go first: "/a/b/" would give "/a/b", while the cleaned "/a/b" gives
    // its parent "/a".
    if (folder.isLocalFile())
        remember(QFileInfo(QDir::cleanPath(folder.toLocalFile())).absolutePath());
}

void FileDialogStartFolder::remember(const QString& folder)
{
    if (folder == m_last)
        return;
    m_last = folder;
    emit folderChanged();
}
