#include "foundation/UnixSocketClient.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

timeval toTimeval(std::chrono::milliseconds ms)
{
    if (ms.count() <= 0)
        ms = std::chrono::milliseconds(1);
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

UnixSocketClient::Reply failure(UnixSocketClient::Status status, const QString& what)
{
    UnixSocketClient::Reply reply;
    reply.status = status;
    reply.error = what;
    return reply;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Connects and checks the peer; returns the open descriptor or -1 with *reply set.
int connectChecked(const QString& path, std::chrono::milliseconds sendTimeout,
                   std::chrono::milliseconds receiveTimeout, UnixSocketClient::Reply* reply)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr{};
    if (native.size() >= static_cast<qsizetype>(sizeof(addr.sun_path))) {
        *reply = failure(UnixSocketClient::Status::Failed, QStringLiteral("socket path too long"));
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *reply = failure(UnixSocketClient::Status::Failed, errnoText());
        return -1;
    }
    const timeval snd = toTimeval(sendTimeout);
    const timeval rcv = toTimeval(receiveTimeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv);
#ifdef SO_NOSIGPIPE
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        const int err = errno;
        ::close(fd);
        const bool absent = err == ENOENT || err == ECONNREFUSED || err == ENOTSOCK;
        const auto status = err == EAGAIN || err == ETIMEDOUT || err == EINPROGRESS ? UnixSocketClient::Status::TimedOut
                            : absent                                                 ? UnixSocketClient::Status::NoServer
                                                                                     : UnixSocketClient::Status::Failed;
        *reply = failure(status, QString::fromLocal8Bit(std::strerror(err)));
        return -1;
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        *reply = failure(UnixSocketClient::Status::Failed, QStringLiteral("cannot read the server's credentials: ") + errnoText());
        ::close(fd);
        return -1;
    }
    if (!UnixSocketClient::peerAllowed(cred.uid, ::getuid())) {
        *reply = failure(UnixSocketClient::Status::PeerRejected,
                         QStringLiteral("the socket is served by user %1, not by us").arg(cred.uid));
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

UnixSocketClient::Reply UnixSocketClient::request(const QString& socketPath, const QByteArray& payload,
                                                  const Options& options)
{
    Reply reply;
    const Fd fd(connectChecked(socketPath, options.sendTimeout, options.receiveTimeout, &reply));
    if (fd.get() < 0)
        return reply;

    const char* p = payload.constData();
    qsizetype left = payload.size();
    while (left > 0) {
        const ssize_t n = ::send(fd.get(), p, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(errno == EAGAIN || errno == EWOULDBLOCK ? Status::TimedOut : Status::Failed, errnoText());
        }
        p += n;
        left -= n;
    }
    if (!options.expectReply) {
        reply.status = Status::Ok;
        return reply;
    }
    ::shutdown(fd.get(), SHUT_WR);

    QByteArray received;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(errno == EAGAIN || errno == EWOULDBLOCK ? Status::TimedOut : Status::Failed, errnoText());
        }
        if (n == 0)
            break;
        received.append(buffer, n);
        if (received.contains('\n') || received.size() > options.maxReplyBytes)
            break;
    }
    const qsizetype newline = received.indexOf('\n');
    if (newline >= 0)
        received.truncate(newline);
    if (received.isEmpty() && newline < 0)
        return failure(Status::Closed, QStringLiteral("the server closed without a reply"));
    reply.status = Status::Ok;
    reply.line = received;
    return reply;
}

UnixSocketClient::Reply UnixSocketClient::probe(const QString& socketPath, std::chrono::milliseconds timeout)
{
    Reply reply;
    const Fd fd(connectChecked(socketPath, timeout, timeout, &reply));
    if (fd.get() < 0)
        return reply;
    reply.status = Status::Ok;
    return reply;
}

const char* UnixSocketClient::statusName(Status status)
{
    switch (status) {
    case Status::Ok: return "ok";
    case Status::NoServer: return "no server";
    case Status::PeerRejected: return "peer rejected";
    case Status::TimedOut: return "timed out";
    case Status::Closed: return "closed";
    case Status::Failed: return "failed";
    }
    return "failed";
}
