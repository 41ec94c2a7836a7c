#include "agent/DaemonSocketServer.h"

#include <QFile>
#include <QMetaObject>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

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

std::optional<uid_t> peerUid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return std::nullopt;
    return cred.uid;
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

struct Pending {
    int fd;
    SteadyClock::time_point deadline;
};

}  // namespace

DaemonSocketServer::DaemonSocketServer(QString path, Options options, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_options(options)
{
}

DaemonSocketServer::~DaemonSocketServer()
{
    if (m_thread.joinable()) {
        const quint64 one = 1;
        [[maybe_unused]] const auto n = ::write(m_wakeFd, &one, sizeof one);
        m_thread.join();
    }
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
    return true;
}

void DaemonSocketServer::start(CommandHandler onCommand, LightStateHandler onLightState, LogHandler onLog)
{
    if (m_listenFd < 0 || m_thread.joinable())
        return;
    m_onCommand = std::move(onCommand);
    m_onLightState = std::move(onLightState);
    m_onLog = std::move(onLog);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { loop(); });
}

void DaemonSocketServer::loop()
{
    // Background work: below the main thread's priority.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);

    const uid_t ownUid = ::getuid();
    std::vector<Pending> pending;
    std::vector<pollfd> fds;
    SteadyClock::time_point acceptPausedUntil{};

    auto post = [this](auto work) { QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection); };

    for (;;) {
        const auto now = SteadyClock::now();
        const bool acceptOpen = static_cast<int>(pending.size()) < m_options.maxOpenConnections && now >= acceptPausedUntil;

        fds.clear();
        fds.push_back({m_wakeFd, POLLIN, 0});
        fds.push_back({acceptOpen ? m_listenFd : -1, POLLIN, 0});
        auto next = SteadyClock::time_point::max();
        for (const auto& p : pending) {
            fds.push_back({p.fd, POLLIN, 0});
            next = std::min(next, p.deadline);
        }
        if (!acceptOpen && acceptPausedUntil > now)
            next = std::min(next, acceptPausedUntil);
        int timeoutMs = -1;
        if (next != SteadyClock::time_point::max()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
            timeoutMs = static_cast<int>(std::max<qint64>(0, wait.count()));
        }

        if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
            if (errno != EINTR)
                ::poll(nullptr, 0, 100);  // out of memory for a moment: try again shortly
            continue;
        }
        if (fds[0].revents) {
            for (const auto& p : pending)
                ::close(p.fd);
            return;
        }

        // Read every connection that has something (or has gone), once.
        const auto afterPoll = SteadyClock::now();
        std::vector<Pending> still;
        still.reserve(pending.size());
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const Pending p = pending[i];
            if (fds[i + 2].revents == 0) {
                if (afterPoll >= p.deadline)
                    ::close(p.fd);  // silent for too long
                else
                    still.push_back(p);
                continue;
            }
            auto connection = std::make_shared<DaemonClientConnection>(p.fd);
            char buffer[DaemonRequest::kMaxBytes];
            ssize_t n;
            do {
                n = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                continue;  // closed by `connection`
            DaemonRequest request = DaemonRequest::parse(QByteArray(buffer, static_cast<qsizetype>(n)));
            switch (request.kind) {
            case DaemonRequest::Kind::Command:
                if (m_immediateReply) {
                    if (const std::optional<QByteArray> line = m_immediateReply(request))
                        connection->reply(*line);
                }
                post([this, request = std::move(request), connection] { m_onCommand(request, connection); });
                break;
            case DaemonRequest::Kind::LightState:
                connection->close();
                post([this, state = request.lightState] { m_onLightState(state); });
                break;
            case DaemonRequest::Kind::Ignored:
                break;
            }
        }
        pending = std::move(still);

        if (acceptOpen && (fds[1].revents & POLLIN)) {
            while (static_cast<int>(pending.size()) < m_options.maxOpenConnections) {
                const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) {
                    if (errno == EINTR || errno == ECONNABORTED)
                        continue;
                    if (errno != EAGAIN && errno != EWOULDBLOCK)
                        acceptPausedUntil = SteadyClock::now() + std::chrono::milliseconds(100);  // out of descriptors
                    break;
                }
                const auto uid = peerUid(fd);
                if (!uid || *uid != ownUid) {
                    ::close(fd);
                    const QString who = uid ? QString::number(*uid) : QStringLiteral("?");
                    post([this, who] { m_onLog(QStringLiteral("拒绝连接：对端用户 uid=%1 不是本用户").arg(who)); });
                    continue;
                }
                pending.push_back({fd, SteadyClock::now() + m_options.receiveTimeout});
            }
        }
    }
}
