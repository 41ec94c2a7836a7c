#include "foundation/FileLock.h"

#include <QDir>
#include <QFile>

FileLock::FileLock(const QString& lockPath, Wait wait)
    : m_lock(QFile::encodeName(lockPath).toStdString(), wait), m_error(QString::fromStdString(m_lock.error()))
{
}

QString FileLock::folderLockPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".qivlet.lock"));
}
