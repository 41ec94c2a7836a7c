// The socket server in this process: what it answers before the main thread's turn.
#include "agent/DaemonCommandHandler.h"
#include "agent/DaemonSocketServer.h"
#include "foundation/UnixSocketClient.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

TEST(DaemonSocketServer, AnswersStatelessCommandsOnTheSpotAndStillHandsThemOver)
{
    QTemporaryDir dir;
    DaemonSocketServer server(dir.filePath(QStringLiteral("agent.sock")));
    QString error;
    ASSERT_TRUE(server.listen(&error)) << error.toStdString();
    std::atomic<int> handed{0};
    bool stillOpen = true;
    server.setImmediateReply([](const DaemonRequest& request) { return DaemonCommandHandler::immediateReply(request.command); });
    server.start(
        [&](const DaemonRequest& request, std::shared_ptr<DaemonClientConnection> connection) {
            ++handed;
            if (request.command == QLatin1String("status"))
                connection->reply(R"({"from":"main"})");
            else
                stillOpen = connection->isOpen();
        },
        [](quint8) {}, [](const QString&) {});

    // The main thread does not turn here: only the socket thread can answer.
    const UnixSocketClient::Reply state = UnixSocketClient::request(server.path(), R"({"cmd":"state","value":3})");
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(state.line, R"({"ok":true})");
    EXPECT_EQ(handed, 0);
    ASSERT_TRUE(waitUntil([&] { return handed == 1; }));
    EXPECT_FALSE(stillOpen) << "answered once";

    // A command whose reply reads the state waits for the main thread.
    std::optional<UnixSocketClient::Reply> status;
    std::thread asker([&] { status = UnixSocketClient::request(server.path(), R"({"cmd":"status"})"); });
    ASSERT_TRUE(waitUntil([&] { return handed == 2; }));
    asker.join();
    ASSERT_TRUE(status && status->ok());
    EXPECT_EQ(status->line, R"({"from":"main"})");
}
