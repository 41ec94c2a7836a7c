#include "platform/KeyboardClaim.h"

#include "foundation/Paths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The claim file, opened without following a link; -1 when it is not ours or cannot be opened.
int openOwn(const QString& path, bool create)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

KeyboardClaim::KeyboardClaim(QString path) : m_path(std::move(path)) {}

KeyboardClaim::~KeyboardClaim() { release(); }

QString KeyboardClaim::defaultPath()
{
    const bool shared = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
    return Paths::runtimeDir() + QStringLiteral("/lab.morvu.qivletconfig")
           + (shared ? QStringLiteral("-%1").arg(::getuid()) : QString()) + QStringLiteral(".keyboard");
}

QString KeyboardClaim::ownDisplay()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    return display.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : display;
}

bool KeyboardClaim::take(const QString& display)
{
    if (m_descriptor >= 0)
        return true;
    const int fd = openOwn(m_path, true);
    if (fd < 0) {
        // No folder, or a file of someone else's (or a link) at our path: no copy of
        // ours can hold it, so it decides nothing between our copies.
        qWarning("keyboard claim: %s cannot be used (no folder, or not a file of this user); not used", qPrintable(m_path));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_descriptor = fd;
    m_display = display;
    m_inUse = false;
    write();
    return true;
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
    const int fd = openOwn(path, false);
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
    const int fd = openOwn(m_path, false);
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
    ::close(fd);
    const QList<QByteArray> lines = QByteArray(buffer, n > 0 ? int(n) : 0).split('\n');
    Holder holder;
    holder.display = QString::fromUtf8(lines.value(0)).trimmed();
    holder.pid = lines.value(1).trimmed().toLongLong();
    return holder;
}
