/*
 * Tests the client side of a one-line request over a Unix socket, plus the user check on its peer.
 * The request test first calls with no server, then binds a real socket at the same path. A thread
 * serves two connections in order: the first gets an echo, the second gets silence until the
 * client gives up.
 */
#include "foundation/UnixSocketClient.h"
#include "support/TempHome.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

TEST(UnixSocketClient, PeerCheckAcceptsOnlyOurOwnUser)
{
    EXPECT_TRUE(UnixSocketClient::peerAllowed(1000, 1000));
    // Uid 0 gets no exception: root's peer is refused like any other user.
    EXPECT_FALSE(UnixSocketClient::peerAllowed(0, 1000));
    EXPECT_FALSE(UnixSocketClient::peerAllowed(1001, 1000));
}

TEST(UnixSocketClient, RequestGetsOneLineAndMissingServerIsReported)
{
    TempHome home;
    const QByteArray path = QFile::encodeName(home.file("s.sock"));
    EXPECT_EQ(UnixSocketClient::request(QString::fromUtf8(path), "{}").status, UnixSocketClient::Status::NoServer);

    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The terminator is not copied; the zeroed addr supplies it, as long as the path is shorter
    // than sun_path.
    std::memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Listening starts before the thread and the request, so a connection can queue even if accept
    // has not run yet.
    ASSERT_EQ(::listen(server, 4), 0);
    std::thread peer([server] {
        const int c = ::accept(server, nullptr, nullptr);
        char buf[64];
        const ssize_t n = ::read(c, buf, sizeof buf);
        const std::string reply = "echo:" + std::string(buf, static_cast<size_t>(n)) + "\nrest";
        ::write(c, reply.data(), reply.size());
        ::close(c);
        // A second client that gets nothing back within its time-out.
        const int silent = ::accept(server, nullptr, nullptr);
        ::usleep(300000);
        ::close(silent);
    });

    const auto reply = UnixSocketClient::request(QString::fromUtf8(path), "ping");
    EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
    // The server also sent "rest" after the line feed; it must not show up in the line.
    EXPECT_EQ(reply.line, "echo:ping");

    UnixSocketClient::Options quick;
    // 50 ms is well inside the server's 300 ms of silence, so the time-out comes before the close.
    quick.receiveTimeout = std::chrono::milliseconds(50);
    EXPECT_EQ(UnixSocketClient::request(QString::fromUtf8(path), "x", quick).status, UnixSocketClient::Status::TimedOut);
    peer.join();
    ::close(server);
}
