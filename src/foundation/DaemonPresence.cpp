#include "foundation/DaemonPresence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The lock file, not followed through a link; -1 when it is not a regular file of
// this user. What stands there is looked at first and the open never waits, so a
// FIFO or a device put in its place holds nobody up.
int openOwn(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return -1;
    const int fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Something that is no regular file (a FIFO, a link, a device) where the daemon's
// lock belongs gives way to an empty file of its own, by rename; a folder stays.
void replaceIfNotRegular(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return;
    QByteArray temporary = name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    ::close(fd);
    if (::rename(temporary.constData(), name.constData()) != 0)
        ::unlink(temporary.constData());
}

// The whole file; open-file-description locks, so that a look acquires nothing (two
// readers never stand in each other's way) and sees a holder in its own process too.
struct flock wholeFile(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

}  // namespace

QString DaemonPresence::lockPath(const QString& liveStateFile) { return liveStateFile + QStringLiteral(".lock"); }

DaemonPresence::DaemonPresence(const QString& lockPath)
{
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    replaceIfNotRegular(lockPath);
    const int fd = openOwn(lockPath, O_RDWR | O_CREAT);
    if (fd < 0) {
        qWarning("守护进程的在场锁 %s 打不开（不是本用户的文件？）：读实时状态的一方只能按时间判断", qPrintable(lockPath));
        return;
    }
    struct flock range = wholeFile(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        ::close(fd);
        return;
    }
    m_descriptor = fd;
}

DaemonPresence::~DaemonPresence()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

DaemonPresence::Seen DaemonPresence::look(const QString& lockPath)
{
    const int fd = openOwn(lockPath, O_RDONLY);
    if (fd < 0)
        return Seen::unknown;
    struct flock range = wholeFile(F_WRLCK);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &range) == 0;
    ::close(fd);
    if (!asked)
        return Seen::unknown;
    return range.l_type == F_UNLCK ? Seen::gone : Seen::running;
}

bool DaemonPresence::answersOn(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool answers = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ucred peer{};
        socklen_t length = sizeof peer;
        answers = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
    } else if (errno == EAGAIN) {
        // Its queue is full: it listens, busy.
        struct stat status {};
        answers = ::lstat(path.constData(), &status) == 0 && status.st_uid == ::getuid();
    }
    ::close(fd);
    return answers;
}
