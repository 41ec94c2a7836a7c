// The socket server in this process: what it answers before the main thread's
// turn, the order the main thread sees requests in, a main thread that falls
// behind, and clients that never speak.
#include "agent/DaemonCommandHandler.h"
#include "SilentClient.h"
#include "agent/DaemonSocketServer.h"
#include "foundation/UnixSocketClient.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Handed {
    QString command;
    bool answered = false;  // no connection left to answer
};

class DaemonSocketServerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::vector<Handed> handed;  // main thread only
    // Connections of "hold" requests, kept open without a reply, as a lease is.
    std::vector<std::shared_ptr<DaemonClientConnection>> held;

    std::unique_ptr<DaemonSocketServer> start(DaemonSocketServer::Options options = {})
    {
        auto server = std::make_unique<DaemonSocketServer>(dir.filePath(QStringLiteral("agent.sock")), options);
        QString error;
        EXPECT_TRUE(server->listen(&error)) << error.toStdString();
        server->setImmediateReply(&DaemonCommandHandler::immediateReply);
        server->start(
            [this](const DaemonRequest& request, std::shared_ptr<DaemonClientConnection> connection) {
                handed.push_back({request.command, connection == nullptr});
                if (request.command == QLatin1String("hold"))
                    held.push_back(connection);
                else if (connection)
                    connection->reply(R"({"from":"main"})" "\n");
            },
            [](quint8) {}, [](const QString&) {});
        return server;
    }
};

TEST_F(DaemonSocketServerTest, AnswersStatelessCommandsOnTheSpotAndStillHandsThemOver)
{
    const auto server = start();
    // No events run here: only the socket thread can answer.
    for (const QByteArray& request : {QByteArray(R"({"cmd":"state","value":3})"), QByteArray(R"({"cmd":"state_with_reset"})")}) {
        const UnixSocketClient::Reply reply = UnixSocketClient::request(server->path(), request);
        ASSERT_TRUE(reply.ok()) << request.constData();
        EXPECT_EQ(reply.line, R"({"ok":true})");
    }
    EXPECT_TRUE(handed.empty());
    ASSERT_TRUE(waitForEvents([&] { return handed.size() == 2; }));
    EXPECT_EQ(handed[0].command, QStringLiteral("state"));
    EXPECT_EQ(handed[1].command, QStringLiteral("state_with_reset"));
    EXPECT_TRUE(handed[0].answered && handed[1].answered);

    // A command whose reply reads the state waits for the main thread.
    std::optional<UnixSocketClient::Reply> status;
    std::thread asker([&] { status = UnixSocketClient::request(server->path(), R"({"cmd":"status"})"); });
    ASSERT_TRUE(waitForEvents([&] { return handed.size() == 3; }));
    asker.join();
    ASSERT_TRUE(status && status->ok());
    EXPECT_EQ(status->line, R"({"from":"main"})");
    EXPECT_FALSE(handed[2].answered);
}

TEST_F(DaemonSocketServerTest, TheMainThreadSeesRequestsInTheOrderTheyCame)
{
    const auto server = start();
    // Answered ones wait a moment to go with what follows; one that waits for its
    // reply goes at once and takes them along, in order.
    const QByteArray requests[] = {
        R"({"cmd":"state","value":1})", R"({"cmd":"state","value":2})", R"({ "cmd" : "state_with_reset" })",
        R"({"cmd":"st\u0061te","value":4})",  // a command only the full parse can read
        R"({"cmd":"state","value":5})",
    };
    std::atomic<int> ok{0};
    std::thread client([&] {
        for (const QByteArray& request : requests)
            ok += UnixSocketClient::request(server->path(), request).ok();
        ok += UnixSocketClient::request(server->path(), R"({"cmd":"approval_status"})").ok();
    });
    ASSERT_TRUE(waitForEvents([&] { return handed.size() == 6; }));
    client.join();
    EXPECT_EQ(ok, 6);

    std::vector<QString> commands;
    std::vector<bool> answered;
    for (const Handed& h : handed) {
        commands.push_back(h.command);
        answered.push_back(h.answered);
    }
    EXPECT_EQ(commands, (std::vector<QString>{"state", "state", "state_with_reset", "state", "state", "approval_status"}));
    // The escaped one is answered by the main thread.
    EXPECT_EQ(answered, (std::vector<bool>{true, true, true, false, true, false}));
}

TEST_F(DaemonSocketServerTest, NewClientsWaitWhileTheMainThreadIsBehind)
{
    DaemonSocketServer::Options options;
    options.maxHandedOver = 3;
    const auto server = start(options);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(UnixSocketClient::request(server->path(), R"({"cmd":"state","value":1})").ok());

    // The listen queue takes the next client; it is answered once the main thread
    // has taken what was handed over.
    std::atomic<bool> done{false};
    std::optional<UnixSocketClient::Reply> fourth;
    std::thread client([&] {
        fourth = UnixSocketClient::request(server->path(), R"({"cmd":"state","value":4})");
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "answered while the main thread had not turned";
    ASSERT_TRUE(waitForEvents([&] { return done.load() && handed.size() == 4; }));
    client.join();
    ASSERT_TRUE(fourth && fourth->ok());
    EXPECT_EQ(fourth->line, R"({"ok":true})");
}

TEST_F(DaemonSocketServerTest, SilentConnectionsMakeRoomOldestFirstForOnesThatSpeak)
{
    DaemonSocketServer::Options options;
    options.maxIdleConnections = 8;
    options.idleLimit = std::chrono::minutes(10);  // only a full table drops them here
    const auto server = start(options);
    std::vector<int> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(SilentClient::connectTo(server->path()));
        ASSERT_GE(silent.back(), 0);
    }
    // Accepted after all of them, and answered at once.
    const UnixSocketClient::Reply reply = UnixSocketClient::request(server->path(), R"({"cmd":"state","value":2})");
    ASSERT_TRUE(reply.ok()) << UnixSocketClient::statusName(reply.status);
    EXPECT_EQ(reply.line, R"({"ok":true})");

    // The twelve oldest made room; the eight newest are still there.
    EXPECT_TRUE(waitUntil([&] { return std::all_of(silent.begin(), silent.begin() + 12, SilentClient::closedByServer); }));
    for (std::size_t i = 12; i < silent.size(); ++i)
        EXPECT_FALSE(SilentClient::closedByServer(silent[i])) << "client " << i;
    for (const int fd : silent)
        ::close(fd);
}

TEST_F(DaemonSocketServerTest, OnlyConnectionsThatNeverSpokeAreDroppedForSilence)
{
    DaemonSocketServer::Options options;
    options.idleLimit = std::chrono::milliseconds(100);
    const auto server = start(options);
    // Spoke once, and is kept open by the main thread.
    const int holder = SilentClient::connectTo(server->path());
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::send(holder, R"({"cmd":"hold"})", 14, MSG_NOSIGNAL), 14);
    ASSERT_TRUE(waitForEvents([&] { return held.size() == 1; }));

    // Two silent ones in turn, each closed after the idle limit.
    for (int i = 0; i < 2; ++i) {
        const int quiet = SilentClient::connectTo(server->path());
        ASSERT_GE(quiet, 0);
        EXPECT_TRUE(waitUntil([&] { return SilentClient::closedByServer(quiet); }));
        ::close(quiet);
    }
    EXPECT_FALSE(SilentClient::closedByServer(holder));
    held.clear();
    EXPECT_TRUE(SilentClient::closedByServer(holder));
    ::close(holder);
}

}  // namespace
