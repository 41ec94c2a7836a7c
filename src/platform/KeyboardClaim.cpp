#include "platform/KeyboardClaim.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using Problem = KeyboardClaim::Problem;

const char* kindName(Problem::Kind kind)
{
    static const char* const names[] = {"a folder stands there", "a link stands there", "not a regular file",
                                        "another user's file", "the user may not read and write it", "no folder",
                                        "the folder is not writable", "no lock", "an error"};
    return names[int(kind)];
}

Problem problemAt(const QString& path, Problem::Kind kind, int error = 0)
{
    Problem problem;
    problem.kind = kind;
    problem.path = path;
    problem.folder = QFileInfo(path).absolutePath();
    if (error)
        problem.error = QString::fromLocal8Bit(std::strerror(error));
    return problem;
}

// Why an open of the claim at `path` failed with `error`: what stands there says it
// best, else what the folder is.
Problem openProblem(const QString& path, int error)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            return problemAt(path, Problem::Kind::link);
        if (S_ISDIR(status.st_mode))
            return problemAt(path, Problem::Kind::folder);
        if (!S_ISREG(status.st_mode))
            return problemAt(path, Problem::Kind::notAFile);
        if (status.st_uid != ::getuid()) {
            Problem problem = problemAt(path, Problem::Kind::otherUsersFile, error);
            problem.owner = status.st_uid;
            return problem;
        }
        if (error == EACCES || error == EPERM)
            return problemAt(path, Problem::Kind::noAccess, error);
        return problemAt(path, Problem::Kind::other, error);
    }
    const QString folder = QFileInfo(path).absolutePath();
    struct stat folderStatus {};
    if (::stat(QFile::encodeName(folder).constData(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
        return problemAt(path, Problem::Kind::folderMissing, error);
    if (error == EACCES || error == EPERM || error == EROFS)
        return problemAt(path, Problem::Kind::folderNotWritable, error);
    return problemAt(path, Problem::Kind::other, error);
}

struct Opened {
    int descriptor = -1;
    std::optional<Problem> problem;
};

// The claim file, opened without following a link; a problem when it is not the
// user's own regular file or cannot be opened (a missing file is none when it is not
// to be made).
Opened openOwn(const QString& path, bool create)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
    if (fd < 0) {
        const int error = errno;
        if (!create && error == ENOENT)
            return {};
        return {-1, openProblem(path, error)};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return {-1, problemAt(path, Problem::Kind::other, error)};
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != ::getuid()) {
        ::close(fd);
        Problem problem = problemAt(path, S_ISREG(status.st_mode) ? Problem::Kind::otherUsersFile : Problem::Kind::notAFile);
        problem.owner = status.st_uid;
        return {-1, problem};
    }
    return {fd, {}};
}

// Whether `path` names the file open at `fd` (not one put in its place, nor nothing).
bool namesFile(const QString& path, int fd)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The process that holds a lock on the file open at `fd`, as the system's lock table
// lists it; 0 when it lists none (or cannot be read).
qint64 lockHolder(int fd)
{
    struct stat status {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (::fstat(fd, &status) != 0 || !locks.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray device = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(quint64(status.st_ino));
    // "1: FLOCK  ADVISORY  WRITE 4242 fd:01:1234 0 EOF"; a waiter's line has "->" second.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5] == device)
            return fields[4].toLongLong();
    }
    return 0;
}

QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (pid <= 0 || !comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

}  // namespace

KeyboardClaim::KeyboardClaim(QString path) : m_path(std::move(path)) {}

KeyboardClaim::~KeyboardClaim() { release(); }

QString KeyboardClaim::defaultPath()
{
    // Without a runtime folder, the shared /tmp would let another user make the file
    // first and so block this user's keyboard: the user's own state folder instead.
    QString folder = Paths::runtimeDir();
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        folder = Paths::applicationState();
        QDir().mkpath(folder);
    }
    return folder + QStringLiteral("/lab.morvu.qivletconfig.keyboard");
}

QString KeyboardClaim::ownDisplay()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    return display.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : display;
}

bool KeyboardClaim::take(const QString& display)
{
    // A claim taken again still says whether this copy uses the keyboard: that has not changed.
    bool inUse = false;
    if (m_descriptor >= 0) {
        if (namesFile(m_path, m_descriptor))
            return true;
        // Removed or replaced: another copy may claim what the path names now, so the
        // lock held here decides nothing any more. Claimed again below, or let go.
        qWarning("keyboard claim: %s is no longer the file this copy locked; claiming it again", qPrintable(m_path));
        ::close(m_descriptor);
        m_descriptor = -1;
        inUse = m_inUse;
    }
    // A file removed or replaced between the open and the lock is opened again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Opened opened = openOwn(m_path, true);
        if (opened.descriptor < 0) {
            // Nothing taken: a path no copy of ours can hold decides nothing between them,
            // so none may act on it.
            if (m_problem != opened.problem)
                qWarning("keyboard claim: %s cannot be used (%s%s%s); the keyboard is not connected from here",
                         qPrintable(m_path), kindName(opened.problem->kind), opened.problem->error.isEmpty() ? "" : ": ",
                         qPrintable(opened.problem->error));
            m_problem = opened.problem;
            return false;
        }
        if (::flock(opened.descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(opened.descriptor);
            m_problem = error == EWOULDBLOCK ? std::nullopt : std::optional(problemAt(m_path, Problem::Kind::lockFailed, error));
            return false;
        }
        if (!namesFile(m_path, opened.descriptor)) {
            ::close(opened.descriptor);
            continue;
        }
        m_problem.reset();
        m_descriptor = opened.descriptor;
        m_display = display;
        m_inUse = inUse;
        write();
        return true;
    }
    m_problem = problemAt(m_path, Problem::Kind::other);
    m_problem->error = QStringLiteral("replaced each time it was locked");
    return false;
}

void KeyboardClaim::setInUse(bool inUse)
{
    if (m_descriptor < 0 || inUse == m_inUse)
        return;
    m_inUse = inUse;
    write();
}

void KeyboardClaim::write()
{
    // Three lines: the display, the process, whether it uses the keyboard now.
    const QByteArray text = m_display.toUtf8() + '\n' + QByteArray::number(qint64(::getpid())) + '\n'
                            + (m_inUse ? "1" : "0") + '\n';
    if (::ftruncate(m_descriptor, 0) != 0 || ::pwrite(m_descriptor, text.constData(), size_t(text.size()), 0) != text.size())
        qWarning("keyboard claim: cannot write %s", qPrintable(m_path));
}

bool KeyboardClaim::studioUsesKeyboard(const QString& path)
{
    const int fd = openOwn(path, false).descriptor;
    if (fd < 0)
        return false;
    bool inUse = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);  // nobody holds it
    } else {
        char buffer[512];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        inUse = QByteArray(buffer, n > 0 ? int(n) : 0).split('\n').value(2).trimmed() == "1";
    }
    ::close(fd);
    return inUse;
}

void KeyboardClaim::release()
{
    if (m_descriptor < 0)
        return;
    // Emptied first: a reader never finds our display in a claim nobody holds.
    if (::ftruncate(m_descriptor, 0) != 0)
        qWarning("keyboard claim: cannot empty %s", qPrintable(m_path));
    ::close(m_descriptor);
    m_descriptor = -1;
}

std::optional<KeyboardClaim::Holder> KeyboardClaim::otherHolder() const
{
    if (m_descriptor >= 0)
        return std::nullopt;
    const int fd = openOwn(m_path, false).descriptor;
    if (fd < 0)
        return std::nullopt;
    // A shared lock is refused exactly while a copy holds the claim.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return std::nullopt;
    }
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    const QList<QByteArray> lines = QByteArray(buffer, n > 0 ? int(n) : 0).split('\n');
    Holder holder;
    holder.display = QString::fromUtf8(lines.value(0)).trimmed();
    holder.pid = lines.value(1).trimmed().toLongLong();
    holder.usesKeyboard = lines.value(2).trimmed() == "1";
    if (holder.pid <= 0)
        holder.pid = lockHolder(fd);
    ::close(fd);
    holder.program = programOf(holder.pid);
    return holder;
}
