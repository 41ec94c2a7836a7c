// The built daemon against the built standalone simulated keyboard.
#include "DaemonProcess.h"

#include "foundation/UnixSocketClient.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// Runs the daemon and the simulated keyboard as two processes joined by a socket in a temporary
// home, and checks them from the outside. Requests go to the daemon through ask(), a further run
// of the simulator program through sim() moves the lever or lists the frames that arrived, and the
// daemon's output shows how far it has got. The simulator must be listening before the daemon
// starts. The output keeps growing through a test, so a message that comes back is awaited by its
// count.
class DaemonLinkEndToEndTest : public ::testing::Test {
protected:
    TempHome home;
    QString simSocket = home.file(QStringLiteral("kb.sock"));
    std::unique_ptr<QProcess> simulator;
    std::unique_ptr<DaemonProcess> daemon;

    void SetUp() override
    {
        // Has to be set before the daemon starts, because a process receives its environment at
        // launch.
        qputenv("QIVLET_KEYBOARD", ("simulator:" + simSocket).toLocal8Bit());
        ASSERT_TRUE(startSimulator());
        daemon = std::make_unique<DaemonProcess>(home.file(QStringLiteral("agent.sock")));
        ASSERT_TRUE(daemon->start());
    }
    void TearDown() override
    {
        // This also runs after a SetUp() that failed half-way, so both pointers may still be null
        // here.
        daemon.reset();
        stopSimulator();
        qunsetenv("QIVLET_KEYBOARD");
    }

    // Also restarts the keyboard on the same socket path. True means that the simulator has
    // reported that it is listening, which is later than its launch.
    bool startSimulator()
    {
        simulator = std::make_unique<QProcess>();
        simulator->start(BuiltProgram::path(QStringLiteral("qivlet-keyboard-sim")), {QStringLiteral("--socket"), simSocket});
        QByteArray err;
        return simulator->waitForStarted(20000) && waitUntil([&] {
                   simulator->waitForReadyRead(50);
                   // Each read empties the process's buffer, so the pieces are gathered in err and
                   // the text is found even when it arrives split.
                   err += simulator->readAllStandardError();
                   return err.contains("listening on");
               });
    }
    // Can be called twice: the reconnect test ends with the keyboard stopped, and TearDown() then
    // calls this again.
    void stopSimulator()
    {
        if (!simulator || simulator->state() == QProcess::NotRunning)
            return;
        simulator->terminate();
        if (!simulator->waitForFinished(20000))
            simulator->kill();
        simulator->waitForFinished();
    }

    // Starts the simulator program once more as a client of the running one. A non-zero exit fails
    // the test even inside waitUntil(), where a later round that succeeds does not undo it.
    QByteArray sim(const QStringList& arguments)
    {
        const auto run = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"), QStringList{"--socket", simSocket} + arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << run.standardError.constData();
        return run.standardOutput;
    }
    QJsonObject ask(const QByteArray& request)
    {
        const auto reply = UnixSocketClient::request(daemon->socketPath(), request);
        EXPECT_TRUE(reply.ok()) << request.constData();
        return QJsonDocument::fromJson(reply.line).object();
    }
    QJsonValue lever(const QByteArray& request) { return ask(request).value(QLatin1String("switchState")); }
    int logCount(const char* text) { return static_cast<int>(daemon->output().count(text)); }
};

TEST_F(DaemonLinkEndToEndTest, LightStatesLeverReconnectAndAbsence)
{
    ASSERT_TRUE(daemon->waitForOutput("通知通道已订阅")) << daemon->output().constData();
    ASSERT_TRUE(daemon->waitForOutput("← status battery=")) << daemon->output().constData();

    // "state" 3 reaches the keyboard as its frame.
    EXPECT_EQ(ask(R"({"cmd":"state","value":3})"), QJsonObject({{"ok", true}}));
    // The ok reply is no proof of delivery, since it also comes when no keyboard is connected, so
    // the frames are polled until the one with 03 shows up.
    EXPECT_TRUE(waitUntil([&] { return sim({"frames"}).contains("AA BB 90 03 CC DD"); })) << sim({"frames"}).constData();

    // The lever the keyboard holds, before and after it moves.
    EXPECT_EQ(lever(R"({"cmd":"permission"})"), QJsonValue(0));
    EXPECT_EQ(lever(R"({"cmd":"status"})"), QJsonValue(0));
    sim({"lever", "1"});
    ASSERT_TRUE(daemon->waitForOutput("switch=1")) << daemon->output().constData();
    EXPECT_EQ(lever(R"({"cmd":"status"})"), QJsonValue(1));
    EXPECT_EQ(lever(R"({"cmd":"permission"})"), QJsonValue(1));

    // A restarted keyboard (lever 0 again) is connected again.
    stopSimulator();
    ASSERT_TRUE(daemon->waitForOutput("已断开，2s 后重连")) << daemon->output().constData();
    ASSERT_TRUE(startSimulator());
    // The first subscription's line is still in the output, so waiting for its mere presence would
    // succeed at once; the second one proves the reconnect.
    EXPECT_TRUE(waitUntil([&] { return logCount("通知通道已订阅") == 2; })) << daemon->output().constData();
    EXPECT_TRUE(waitUntil([&] { return lever(R"({"cmd":"status"})") == QJsonValue(0); }));

    // Without a keyboard the replies carry no lever, and light states are dropped.
    stopSimulator();
    EXPECT_TRUE(waitUntil([&] { return logCount("已断开，2s 后重连") == 2; })) << daemon->output().constData();
    EXPECT_EQ(ask(R"({"cmd":"permission"})"), QJsonObject({{"switchState", QJsonValue::Null}, {"lightMode", QJsonValue::Null}}));
    EXPECT_EQ(ask(R"({"cmd":"status"})"), QJsonObject({{"switchState", QJsonValue::Null}, {"lightMode", QJsonValue::Null}}));
    EXPECT_EQ(ask(R"({"cmd":"state","value":5})"), QJsonObject({{"ok", true}}));
    EXPECT_TRUE(daemon->waitForOutput("LED 状态 5: 未连接"));
    ask(R"({"cmd":"set_switch_override","value":1})");
    EXPECT_EQ(lever(R"({"cmd":"status"})"), QJsonValue(1));
}

// The application's lease on a real socket: the daemon lets the keyboard go while
// the lease's connection is open and is back on the keyboard within 3 s of its close.
TEST_F(DaemonLinkEndToEndTest, ALeaseLendsTheKeyboardUntilItsConnectionCloses)
{
    ASSERT_TRUE(daemon->waitForOutput("通知通道已订阅")) << daemon->output().constData();
    // A raw socket, because the lease lasts as long as this connection and the test must choose
    // when to close it. SOCK_CLOEXEC keeps the descriptor out of started programs, where a copy
    // would hold the connection open.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray path = daemon->socketPath().toLocal8Bit();
    std::memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const QByteArray request = R"({"cmd":"set_bluetooth_owner","value":"qivletStudio","lease":true})" "\n";
    ASSERT_EQ(::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL), request.size());
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray(buffer, static_cast<int>(n))).object(),
              QJsonObject({{"ok", true}, {"owner", "qivletStudio"}, {"lease", true}}));
    ASSERT_TRUE(daemon->waitForOutput("已把键盘交给 Qivlet Studio")) << daemon->output().constData();
    // Lent out, the keyboard gets no light state.
    EXPECT_EQ(ask(R"({"cmd":"state","value":5})"), QJsonObject({{"ok", true}}));
    EXPECT_TRUE(daemon->waitForOutput("LED 状态 5: 未连接"));

    // The close itself brings it back, with no time-out in between.
    ::close(fd);
    EXPECT_TRUE(daemon->waitForOutput("Qivlet Studio 的连接已关闭，收回键盘")) << daemon->output().constData();
    EXPECT_TRUE(waitUntil([&] { return logCount("通知通道已订阅") == 2; })) << daemon->output().constData();
    // Each step sends a value of its own, 5 while lent, 6 after the return and 7 after the loop,
    // so a frame left from an earlier step cannot satisfy the check.
    EXPECT_EQ(ask(R"({"cmd":"state","value":6})"), QJsonObject({{"ok", true}}));
    EXPECT_TRUE(waitUntil([&] { return sim({"frames"}).contains("AA BB 90 06 CC DD"); })) << sim({"frames"}).constData();

    // A lease that ends the moment it is granted (an application killed right after
    // asking): the daemon is back on the keyboard all the same.
    for (int round = 3; round < 6; ++round) {
        // The lease ends as soon as request() has its reply and lets the connection go. round is
        // the total of subscription lines: the start and the first lease's end make 2, so these
        // leases bring 3, 4 and 5. A count that has already run past round fails the wait.
        const auto reply = UnixSocketClient::request(daemon->socketPath(), request.chopped(1) + "\n");
        EXPECT_TRUE(reply.ok());
        EXPECT_TRUE(waitUntil([&] { return logCount("通知通道已订阅") == round; })) << daemon->output().constData();
    }
    EXPECT_EQ(ask(R"({"cmd":"state","value":7})"), QJsonObject({{"ok", true}}));
    EXPECT_TRUE(waitUntil([&] { return sim({"frames"}).contains("AA BB 90 07 CC DD"); })) << sim({"frames"}).constData();
}

}  // namespace
