/*
 * Takes the lock during construction through ExclusiveLock; m_error is filled from m_lock, so it
 * must stay declared after it.
 */
#include "foundation/FileLock.h"

#include <QDir>
#include <QFile>

FileLock::FileLock(const QString& lockPath, std::chrono::milliseconds patience)
    : m_lock(QFile::encodeName(lockPath).toStdString(), patience), m_error(QString::fromStdString(m_lock.error()))
{
}

QString FileLock::folderLockPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".qivlet.lock"));
}
