#include "foundation/FileLock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FileLock::FileLock(const QString& lockPath, Wait wait)
{
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_error = QStringLiteral("cannot open the lock %1: %2").arg(lockPath, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const int operation = LOCK_EX | (wait == Wait::Try ? LOCK_NB : 0);
    int result = 0;
    do {
        result = ::flock(m_fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_error = errno == EWOULDBLOCK ? QStringLiteral("the lock %1 is held by another process").arg(lockPath)
                                       : QStringLiteral("cannot lock %1: %2")
                                             .arg(lockPath, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_held = true;
}

FileLock::~FileLock()
{
    // Closing the descriptor lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FileLock::folderLockPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".qivlet.lock"));
}
