#include "agent/DaemonSocketServer.h"

#include "agent/DaemonIdleConnections.h"
#include "agent/DaemonReply.h"
#include "agent/ToolProcess.h"

#include <QFile>
#include <QMetaObject>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

bool fillAddress(const QString& path, sockaddr_un* addr)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.size() > DaemonSocketServer::maxPathBytes())
        return false;
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::memcpy(addr->sun_path, native.constData(), static_cast<size_t>(native.size()));
    return true;
}

std::optional<ucred> peerCredentials(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return std::nullopt;
    return cred;
}

std::optional<uid_t> peerUid(int fd)
{
    const std::optional<ucred> cred = peerCredentials(fd);
    return cred ? std::optional<uid_t>(cred->uid) : std::nullopt;
}

// The process that ran the hook on the other end, for a request that names a tool.
// Looked up before the reply: the hook, and the shell that ran it, are still there
// to lead to it.
std::optional<ProcessStat> hookRunner(int fd, QByteArrayView request)
{
    if (!request.contains(QByteArrayView("\"tool\"")))
        return std::nullopt;
    const std::optional<ucred> cred = peerCredentials(fd);
    return cred && cred->pid > 0 ? ToolProcess::behind(cred->pid) : std::nullopt;
}

// Connects to the path without waiting; the listener's user when somebody
// listens there (a full backlog counts too, with the file's owner).
std::optional<uid_t> liveListener(const QString& path)
{
    sockaddr_un addr{};
    if (!fillAddress(path, &addr))
        return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<uid_t> uid;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        uid = peerUid(fd).value_or(static_cast<uid_t>(-1));
    } else if (errno == EAGAIN) {
        struct stat st {};
        uid = ::lstat(addr.sun_path, &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
    }
    ::close(fd);
    return uid;
}

// The table of silent connections, within the soft limit of open descriptors
// less what the rest of the daemon may need (the keyboard link, files, leases).
std::size_t idleTableSize(int wanted)
{
    constexpr rlim_t kReserved = 256;
    rlimit limit{};
    std::size_t size = static_cast<std::size_t>(std::max(wanted, 1));
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        size = std::min<std::size_t>(size, limit.rlim_cur > 2 * kReserved ? limit.rlim_cur - kReserved : limit.rlim_cur / 2);
    return std::max<std::size_t>(size, 1);
}

}  // namespace

DaemonSocketServer::DaemonSocketServer(QString path, Options options, QObject* parent)
    : QObject(parent),
      m_path(std::move(path)),
      m_options(options),
      m_handOver(options.handOverDelay,
                 [this] { QMetaObject::invokeMethod(this, [this] { m_handOver.drain(); }, Qt::QueuedConnection); })
{
}

DaemonSocketServer::~DaemonSocketServer()
{
    if (m_thread.joinable()) {
        const quint64 one = 1;
        [[maybe_unused]] const auto n = ::write(m_wakeFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_epollFd >= 0)
        ::close(m_epollFd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        // Remove the socket file only while it is still the one we bound.
        struct stat st {};
        const QByteArray native = QFile::encodeName(m_path);
        if (::lstat(native.constData(), &st) == 0 && st.st_dev == m_socketDev && st.st_ino == m_socketIno)
            ::unlink(native.constData());
    }
}

QString DaemonSocketServer::otherFileKind(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("其他文件");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("普通文件");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("文件夹");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("符号链接");
    return QStringLiteral("其他文件");
}

qsizetype DaemonSocketServer::maxPathBytes() { return static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)) - 1; }

DaemonSocketServer::Probe DaemonSocketServer::probe(const QString& path)
{
    Probe result;
    if (const auto uid = liveListener(path)) {
        result.owner = *uid;
        result.occupant = *uid == ::getuid() ? Occupant::OurListener : Occupant::ForeignListener;
        return result;
    }
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return result;
    result.owner = st.st_uid;
    if (!S_ISSOCK(st.st_mode))
        result.occupant = Occupant::OtherFile;
    else
        result.occupant = st.st_uid == ::getuid() ? Occupant::StaleSocket : Occupant::ForeignSocket;
    return result;
}

bool DaemonSocketServer::listen(QString* error)
{
    const QByteArray native = QFile::encodeName(m_path);
    sockaddr_un addr{};
    if (!fillAddress(m_path, &addr)) {
        *error = QStringLiteral("socket 路径无效或过长（最多 %1 字节）: %2").arg(maxPathBytes()).arg(m_path);
        return false;
    }
    if (probe(m_path).occupant == Occupant::StaleSocket)
        ::unlink(native.constData());

    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0) {
        *error = QStringLiteral("socket() 失败");
        return false;
    }
    // The file gets its mode at bind time: no moment with wider access.
    const mode_t previous = ::umask(0177);
    const int bound = ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    const int bindErrno = errno;
    ::umask(previous);
    if (bound != 0) {
        *error = QStringLiteral("bind() 失败: %1").arg(bindErrno);
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    ::chmod(native.constData(), 0600);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        m_socketDev = st.st_dev;
        m_socketIno = st.st_ino;
    }
    // A burst of hook calls from several AI sessions must never find the queue full:
    // a client that connects without waiting fails at once on a full one.
    ::listen(m_listenFd, SOMAXCONN);

    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    const auto watch = [this](int fd) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        return ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
    };
    if (m_wakeFd < 0 || m_epollFd < 0 || !watch(m_wakeFd) || !watch(m_listenFd)) {
        *error = QStringLiteral("socket 等待队列创建失败: %1").arg(errno);
        return false;  // the destructor closes what was made
    }
    return true;
}

void DaemonSocketServer::start(CommandHandler onCommand, LightStateHandler onLightState, LogHandler onLog)
{
    if (m_listenFd < 0 || m_epollFd < 0 || m_thread.joinable())
        return;
    m_onCommand = std::move(onCommand);
    m_onLightState = std::move(onLightState);
    m_onLog = std::move(onLog);
    m_thread = std::thread([this] { loop(); });
}

bool DaemonSocketServer::serve(int fd, SteadyClock::time_point now)
{
    char buffer[DaemonRequest::kMaxBytes];
    ssize_t n;
    do {
        n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return false;
    if (n <= 0) {
        ::close(fd);  // gone, or failed
        return true;
    }
    const QByteArrayView bytes(buffer, n);
    std::optional<ProcessStat> runner = hookRunner(fd, bytes);
    if (m_immediateReply) {
        if (const std::optional<QByteArray> line = m_immediateReply(bytes)) {
            DaemonClientConnection(fd).reply(*line);
            // Parsed on the main thread, with the rest of its batch.
            m_handOver.push(
                [this, bytes = bytes.toByteArray(), runner = std::move(runner)] {
                    DaemonRequest request = DaemonRequest::parse(bytes);
                    request.hookRunner = runner;
                    m_onCommand(request, nullptr);
                },
                false, now);
            return true;
        }
    }
    auto connection = std::make_shared<DaemonClientConnection>(fd);
    DaemonRequest request = DaemonRequest::parse(QByteArray::fromRawData(buffer, static_cast<qsizetype>(n)));
    request.hookRunner = std::move(runner);
    switch (request.kind) {
    case DaemonRequest::Kind::Command:
        m_handOver.push([this, request = std::move(request), connection = std::move(connection)] { m_onCommand(request, connection); },
                        true, now);
        break;
    case DaemonRequest::Kind::LightState:
        connection->close();
        m_handOver.push([this, state = request.lightState] { m_onLightState(state); }, false, now);
        break;
    case DaemonRequest::Kind::Several:
        connection->reply(DaemonReply::line(DaemonReply::oneRequestOnly(request.count)));
        m_handOver.push([this, count = request.count] { m_onLog(QStringLiteral("一个连接发来 %1 个请求：只收一个，已告知对方").arg(count)); },
                        false, now);
        break;
    case DaemonRequest::Kind::Ignored:
        break;
    }
    return true;
}

void DaemonSocketServer::loop()
{
    // Background work: below the main thread's priority.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);

    const uid_t ownUid = ::getuid();
    const std::size_t tableSize = idleTableSize(m_options.maxIdleConnections);
    // Accepted connections with nothing read yet. Each is in the wait set for one
    // event at a time, and leaves it when it is closed.
    DaemonIdleConnections idle;
    bool accepting = true;
    SteadyClock::time_point acceptPausedUntil{};
    epoll_event events[32];

    const auto awaitRequest = [&](int fd, int operation) {
        epoll_event event{};
        event.events = EPOLLIN | EPOLLONESHOT;
        event.data.fd = fd;
        return ::epoll_ctl(m_epollFd, operation, fd, &event) == 0;
    };
    const auto dropOldest = [&] { ::close(idle.takeOldest()); };

    for (;;) {
        auto now = SteadyClock::now();
        // New clients wait in the listen queue after running out of descriptors
        // with no silent connection left to drop, or while the main thread is behind.
        const bool mainBehind = m_handOver.size() >= static_cast<std::size_t>(m_options.maxHandedOver);
        const bool acceptOpen = now >= acceptPausedUntil && !mainBehind;
        if (acceptOpen != accepting) {
            epoll_event event{};
            event.events = acceptOpen ? static_cast<uint32_t>(EPOLLIN) : 0U;
            event.data.fd = m_listenFd;
            ::epoll_ctl(m_epollFd, EPOLL_CTL_MOD, m_listenFd, &event);
            accepting = acceptOpen;
        }

        auto next = SteadyClock::time_point::max();
        if (!idle.empty())
            next = idle.nextDeadline();
        if (acceptPausedUntil > now)
            next = std::min(next, acceptPausedUntil);
        if (mainBehind)
            next = std::min(next, now + kCatchUpCheck);
        if (const auto due = m_handOver.wakeDue())
            next = std::min(next, *due);
        int timeoutMs = -1;
        if (next != SteadyClock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now);
            timeoutMs = static_cast<int>(std::clamp<qint64>(left.count(), 0, std::numeric_limits<int>::max()));
        }

        const int count = ::epoll_wait(m_epollFd, events, static_cast<int>(std::size(events)), timeoutMs);
        if (count < 0) {
            if (errno != EINTR)
                ::poll(nullptr, 0, 100);  // out of memory for a moment: try again shortly
            continue;
        }
        now = SteadyClock::now();
        bool listenerReady = false;
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == m_wakeFd) {
                while (!idle.empty())
                    dropOldest();
                return;
            }
            if (fd == m_listenFd) {
                listenerReady = true;
                continue;
            }
            // A silent connection has something, or has gone: read it once.
            if (serve(fd, now)) {
                idle.remove(fd);
            } else if (!awaitRequest(fd, EPOLL_CTL_MOD)) {  // nothing there after all
                idle.remove(fd);
                ::close(fd);
            }
        }

        // Silent for too long.
        while (!idle.empty() && now >= idle.nextDeadline())
            dropOldest();

        // One connection per turn, so waiting ones are read in between. A client
        // writes its request right after connecting, so it is often there by the
        // time we accept: read it at once rather than after another wait.
        if (listenerReady && accepting) {
            int fd;
            do {
                fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
            if (fd < 0) {
                const bool outOfDescriptors = errno == EMFILE || errno == ENFILE;
                if (outOfDescriptors && !idle.empty())
                    dropOldest();  // a silent connection makes room
                else if (errno != EAGAIN && errno != EWOULDBLOCK)
                    acceptPausedUntil = now + std::chrono::milliseconds(100);
            } else if (const auto uid = peerUid(fd); !uid || *uid != ownUid) {
                ::close(fd);
                const QString who = uid ? QString::number(*uid) : QStringLiteral("?");
                m_handOver.push([this, who] { m_onLog(QStringLiteral("拒绝连接：对端用户 uid=%1 不是本用户").arg(who)); }, false,
                                now);
            } else if (!serve(fd, now)) {
                // Connections that never speak cannot crowd out those that do: the
                // oldest silent one goes to make room.
                if (idle.size() >= tableSize)
                    dropOldest();
                if (awaitRequest(fd, EPOLL_CTL_ADD))
                    idle.add(fd, now + m_options.idleLimit);
                else
                    ::close(fd);
            }
        }
        m_handOver.wakeIfDue(now);
    }
}
