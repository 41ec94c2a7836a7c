/*
 * Sends one request over a Unix domain socket and reads back one line. request and probe both go
 * through connectChecked, which sets the time-outs, connects and checks who serves the socket
 * before a byte of payload leaves. request then sends the payload and, if a reply is wanted,
 * collects bytes until a newline, the size limit or the end of the stream. Failures come back as a
 * Reply with a status and a text.
 */
#include "base/UnixLineClient.h"

#include "base/FileContents.h"
#include "base/FileDescriptor.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

timeval toTimeval(std::chrono::milliseconds ms)
{
    // A zero timeval would mean no time-out at all to the socket, so nothing goes below 1 ms. 2500
    // ms becomes 2 s and 500000 us.
    if (ms.count() <= 0)
        ms = std::chrono::milliseconds(1);
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

UnixLineClient::Reply failure(UnixLineClient::Status status, const std::string& what)
{
    UnixLineClient::Reply reply;
    reply.status = status;
    reply.error = what;
    return reply;
}

// Must be called before anything else can change errno, such as a close.
std::string errnoText() { return FileContents::errorText(errno); }

// A time-out cut to what is left before the deadline (zero once it has passed).
std::chrono::milliseconds within(std::chrono::milliseconds timeout, std::chrono::steady_clock::time_point deadline)
{
    if (deadline == std::chrono::steady_clock::time_point::max())
        return timeout;
    // Rounds down, so less than a millisecond counts as none. With a time-out of 5000 ms and 1200
    // ms left the result is 1200; a deadline 30 ms past gives -30, raised to 0.
    const auto left = std::chrono::floor<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(std::chrono::milliseconds(0), std::min(timeout, left));
}

void setReceiveTimeout(int fd, std::chrono::milliseconds timeout)
{
    const timeval rcv = toTimeval(timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv);
}

// Connects and checks the peer; returns the open descriptor or -1 with *reply set.
int connectChecked(const std::string& path, std::chrono::milliseconds sendTimeout,
                   std::chrono::milliseconds receiveTimeout, UnixLineClient::Reply* reply)
{
    sockaddr_un addr{};
    // An equal length is refused too, which leaves room for the closing NUL that the zeroed addr
    // provides.
    if (path.size() >= sizeof(addr.sun_path)) {
        *reply = failure(UnixLineClient::Status::Failed, "socket path too long");
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *reply = failure(UnixLineClient::Status::Failed, errnoText());
        return -1;
    }
    // Set before connect, because on Linux the send time-out also limits how long connect waits
    // for a server whose queue is full.
    const timeval snd = toTimeval(sendTimeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd);
    setReceiveTimeout(fd, receiveTimeout);
#ifdef SO_NOSIGPIPE
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // Kept at once, since close may overwrite errno.
        const int err = errno;
        ::close(fd);
        const bool absent = err == ENOENT || err == ECONNREFUSED || err == ENOTSOCK;
        const auto status = err == EAGAIN || err == ETIMEDOUT || err == EINPROGRESS ? UnixLineClient::Status::TimedOut
                            : absent                                                 ? UnixLineClient::Status::NoServer
                                                                                     : UnixLineClient::Status::Failed;
        *reply = failure(status, FileContents::errorText(err));
        return -1;
    }
    // The kernel supplies these credentials, so the check does not rest on anything the server
    // says.
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        *reply = failure(UnixLineClient::Status::Failed, "cannot read the server's credentials: " + errnoText());
        ::close(fd);
        return -1;
    }
    if (!UnixLineClient::peerAllowed(cred.uid, ::getuid())) {
        *reply = failure(UnixLineClient::Status::PeerRejected,
                         "the socket is served by user " + std::to_string(cred.uid) + ", not by us");
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

UnixLineClient::Reply UnixLineClient::request(const std::string& socketPath, const std::string& payload,
                                                  const Options& options)
{
    Reply reply;
    const bool bounded = options.deadline != std::chrono::steady_clock::time_point::max();
    const std::chrono::milliseconds sendTimeout = within(options.sendTimeout, options.deadline);
    // Stops here because toTimeval would turn zero into 1 ms and still try.
    if (bounded && sendTimeout.count() <= 0)
        return failure(Status::TimedOut, "no time left");
    FileDescriptor fd(connectChecked(socketPath, sendTimeout, within(options.receiveTimeout, options.deadline), &reply));
    if (fd.get() < 0)
        return reply;

    const char* p = payload.data();
    size_t left = payload.size();
    // send may take only part of the payload, so p and left move on by what it took. MSG_NOSIGNAL
    // turns a closed peer into an error instead of a SIGPIPE that could end the process.
    while (left > 0) {
        const ssize_t n = ::send(fd.get(), p, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(errno == EAGAIN || errno == EWOULDBLOCK ? Status::TimedOut : Status::Failed, errnoText());
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Ok here means only that the kernel took all the bytes, not that the server read them.
    if (!options.expectReply) {
        reply.status = Status::Ok;
        return reply;
    }
    // Closing the sending side tells the server that the request is complete, while the reply can
    // still come in. With keepOpen the caller may want to send more, so it stays open.
    if (!options.keepOpen)
        ::shutdown(fd.get(), SHUT_WR);

    std::string received;
    char buffer[4096];
    for (;;) {
        if (bounded) {
            // Worked out anew before each recv, so a server that sends a few bytes at a time
            // cannot stretch the wait beyond the deadline.
            const std::chrono::milliseconds left = within(options.receiveTimeout, options.deadline);
            if (left.count() <= 0)
                return failure(Status::TimedOut, "no time left");
            setReceiveTimeout(fd.get(), left);
        }
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(errno == EAGAIN || errno == EWOULDBLOCK ? Status::TimedOut : Status::Failed, errnoText());
        }
        if (n == 0)
            break;
        received.append(buffer, static_cast<size_t>(n));
        if (received.find('\n') != std::string::npos || static_cast<std::ptrdiff_t>(received.size()) > options.maxReplyBytes)
            break;
    }
    const std::string::size_type newline = received.find('\n');
    if (newline != std::string::npos)
        received.resize(newline);
    // A newline in first place is a valid empty reply; only a stream that ended without a byte
    // counts as Closed.
    if (received.empty() && newline == std::string::npos)
        return failure(Status::Closed, "the server closed without a reply");
    reply.status = Status::Ok;
    reply.line = received;
    // The caller takes over the descriptor, which still carries the time-outs set here.
    if (options.keepOpen)
        reply.descriptor = fd.release();
    return reply;
}

UnixLineClient::Reply UnixLineClient::probe(const std::string& socketPath, std::chrono::milliseconds timeout)
{
    Reply reply;
    // Sends nothing: reaching the server and passing the peer check is the whole test.
    const FileDescriptor fd(connectChecked(socketPath, timeout, timeout, &reply));
    if (fd.get() < 0)
        return reply;
    reply.status = Status::Ok;
    return reply;
}

const char* UnixLineClient::statusName(Status status)
{
    switch (status) {
    case Status::Ok: return "ok";
    case Status::NoServer: return "no server";
    case Status::PeerRejected: return "peer rejected";
    case Status::TimedOut: return "timed out";
    case Status::Closed: return "closed";
    case Status::Failed: return "failed";
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new status has no name.
    return "failed";
}
