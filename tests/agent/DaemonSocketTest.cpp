// Black-box runs of the built daemon on a socket under a temporary folder.
#include "DaemonProcess.h"
#include "SilentClient.h"

#include "foundation/AgentExitStatus.h"
#include "foundation/UnixSocketClient.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Relative to the temporary home, so it is used through home.read(), home.write() or home.file().
const QString kLiveState = QStringLiteral(".local/state/QivletConfig/current-ide-state.json");

UnixSocketClient::Reply ask(const QString& socket, const QByteArray& payload)
{
    return UnixSocketClient::request(socket, payload);
}

// Content that is no JSON object gives an empty object instead of a failure. Callers therefore
// read numbers with toInt(-1), which tells a missing key from a real 0.
QJsonObject liveState(const TempHome& home)
{
    return QJsonDocument::fromJson(home.read(kLiveState)).object();
}

// The path must fit sun_path with its terminating zero, which leaves 107 bytes on Linux. The zero
// comes from the cleared structure, as only the path's own bytes are copied.
sockaddr_un address(const QString& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = path.toLocal8Bit();
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    return addr;
}

// A socket file nobody listens on, as a daemon that died leaves it.
void leaveDeadSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = address(path);
    // bind() creates the socket file and close() does not remove it. Without a listen() in
    // between, a later connect to the path is refused, which is how a dead socket shows itself.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

// Gives each test its own home and socket folder, so a saved override or live-state file from one
// test cannot reach the next. The home has to exist before a daemon starts, as the daemon takes
// its environment at that moment.
class DaemonSocketTest : public ::testing::Test {
protected:
    TempHome home;
    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it.
    QString socket = dir.filePath(QStringLiteral("agent.sock"));
};

// One daemon answers all rows in turn, and the override carries over from row to row. Setting it
// to 1 is what makes the following permission request answer switchState 1; -4 is then stored as
// 0, and null clears it again. Moving a row can change what later rows must expect.
TEST_F(DaemonSocketTest, RepliesToEachRequestWithTheExactLine)
{
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());

    // The daemon runs without a keyboard: lever queries answer from the override.
    const struct {
        QByteArray request;
        QByteArray reply;
    } cases[] = {
        {R"({"cmd":"state","value":3})", R"({"ok":true})"},
        {R"({"cmd":"state"})", R"({"ok":true})"},
        {R"({"cmd":"state","value":"3"})", R"({"ok":true})"},
        {R"({"cmd":"state","value":300})", R"({"ok":true})"},
        {R"({"cmd":"state_with_reset","value":6,"delayMs":-50})", R"({"ok":true})"},
        {"  {\"cmd\":\"status\"}\r\n", R"({"lightMode":null,"switchState":null})"},
        {R"({"cmd":"permission"})", R"({"lightMode":null,"switchState":null})"},
        {R"({"cmd":"approval_status"})", R"({"lightMode":null,"switchState":null})"},
        {R"({"cmd":"set_switch_override","value":"1"})", R"({"ok":true,"override":null,"switchState":null})"},
        {R"({"cmd":"set_switch_override","value":1})", R"({"ok":true,"override":1,"switchState":1})"},
        {R"({"cmd":"permission","value":1})", R"({"lightMode":null,"switchState":1})"},
        {R"({"cmd":"set_switch_override","value":-4})", R"({"ok":true,"override":0,"switchState":0})"},
        {R"({"cmd":"set_switch_override","value":null})", R"({"ok":true,"override":null,"switchState":null})"},
        {R"({"cmd":"set_switch_override"})", R"({"ok":true,"override":null,"switchState":null})"},
        {R"({"cmd":"reboot"})", R"({"error":"unknown cmd: reboot"})"},
        {R"({"cmd":"Status"})", R"({"error":"unknown cmd: Status"})"},
        {R"({"cmd":"a/b 灯"})", "{\"error\":\"unknown cmd: a\\/b 灯\"}"},
    };
    for (const auto& c : cases) {
        const auto reply = ask(socket, c.request);
        // Fatal, since the rows build on each other and later mismatches would only repeat this
        // one.
        ASSERT_TRUE(reply.ok()) << c.request.constData() << ": " << UnixSocketClient::statusName(reply.status);
        EXPECT_EQ(reply.line, c.reply) << c.request.constData();
    }
    // The state request was answered with ok although no keyboard is connected, so the light's
    // fate shows only in the log. The log is waited for because it is read apart from the reply.
    EXPECT_TRUE(daemon.waitForOutput("LED 状态 3: 未连接"));
    EXPECT_TRUE(daemon.waitForOutput("← permission 回包 switchState=Optional(1)"));
}

// All these end without a reply line, yet they are not all alike: the bare "5" does take effect,
// while the others are dropped.
TEST_F(DaemonSocketTest, ClosesWithoutReplyWhatIsNoCommand)
{
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());

    const QByteArray silent[] = {
        "5\n",                                                   // a bare light state: applied, never answered
        "256", "-1", "word", "[1,2]", "{\"cmd\":7}", "", "\xff\xfe",
        R"({"cmd":"status"}{"cmd":"status"})",                  // two requests in one read
        "{\"cmd\":\"status\",\"pad\":\"" + QByteArray(1500, 'x') + "\"}",  // cut at 1,024 bytes
    };
    for (const auto& request : silent) {
        // A connection closed without a line comes back as a reply that is not ok.
        const auto reply = ask(socket, request);
        EXPECT_FALSE(reply.ok()) << request.left(40).constData() << " got " << reply.line.constData();
    }
    // Shows that the bare state was carried out, which the missing reply cannot tell.
    EXPECT_TRUE(daemon.waitForOutput("LED 状态 5: 未连接"));
    // Still serving.
    EXPECT_TRUE(ask(socket, R"({"cmd":"state"})").ok());
}

TEST_F(DaemonSocketTest, OverrideSurvivesARestartAndReachesTheLiveStateFile)
{
    {
        // The inner scope ends this daemon before the next one starts on the same path; a live one
        // there would make the newcomer exit.
        DaemonProcess daemon(socket);
        ASSERT_TRUE(daemon.start());
        // A lever position that is not known is left out of the file, whereas the socket's replies
        // write it as null. The time stamp is there from the start, before a request has come.
        EXPECT_FALSE(liveState(home).contains(QStringLiteral("switchState")));
        EXPECT_TRUE(liveState(home).value(QStringLiteral("ts")).isDouble());
        ASSERT_TRUE(ask(socket, R"({"cmd":"set_switch_override","value":1})").ok());
        // Read straight after the reply without waiting, so the daemon has to write the file
        // before it answers.
        EXPECT_EQ(liveState(home).value(QStringLiteral("switchState")).toInt(-1), 1);
        EXPECT_TRUE(daemon.waitForOutput("拨杆覆盖 = 1（effective=1）"));
    }
    // Written while no daemon runs, and without a switchState. The 1 found after the restart can
    // therefore come only from the override the daemon saved elsewhere, and "other" shows that
    // foreign keys are merged and not overwritten.
    home.write(kLiveState, R"({"other":"kept","stateValue":3,"stateTs":1.5})");

    DaemonProcess again(socket);
    ASSERT_TRUE(again.start());
    const QJsonObject file = liveState(home);
    EXPECT_EQ(file.value(QStringLiteral("switchState")).toInt(-1), 1);
    EXPECT_EQ(file.value(QStringLiteral("other")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(file.value(QStringLiteral("stateValue")).toInt(-1), 3);
    EXPECT_EQ(ask(socket, R"({"cmd":"status"})").line, R"({"lightMode":null,"switchState":1})");

    // Without a value the request clears the override. The reply then says null, but the file
    // keeps the last known 1.
    ASSERT_TRUE(ask(socket, R"({"cmd":"set_switch_override"})").ok());
    EXPECT_EQ(liveState(home).value(QStringLiteral("switchState")).toInt(-1), 1) << "an unknown lever leaves the file's value";
    EXPECT_EQ(ask(socket, R"({"cmd":"status"})").line, R"({"lightMode":null,"switchState":null})");
}

TEST_F(DaemonSocketTest, ASecondDaemonOnALivePathExitsAndLeavesTheFirstAlone)
{
    DaemonProcess first(socket);
    ASSERT_TRUE(first.start());
    // Puts a session into the live-state file, so there is something the second daemon could wipe
    // out.
    ASSERT_TRUE(ask(socket, R"({"cmd":"state","value":7,"tool":"claude","session":"s1","activity":"work"})").ok());
    // The session may reach the file after the reply, and a copy taken too early would differ from
    // the later one without the second daemon's doing.
    ASSERT_TRUE(waitUntil([&] { return liveState(home).value(QStringLiteral("sessions")).toArray().size() == 1; }));
    const QJsonObject working = liveState(home);

    // With the status the service unit does not restart on, and the first one's
    // sessions left in the live-state file as it wrote them.
    DaemonProcess second(socket);
    // The refusal is logged too, but it does not match the text that start() waits for.
    EXPECT_FALSE(second.start());
    EXPECT_EQ(second.waitForExit(), AgentExitStatus::socketTaken);
    EXPECT_TRUE(second.waitForOutput("已有 Agent 在监听 Unix socket: " + socket.toUtf8()));
    // The whole object is compared, time stamps included, so even a rewrite with fresh times would
    // show.
    EXPECT_EQ(liveState(home), working);
    EXPECT_TRUE(ask(socket, R"({"cmd":"state"})").ok());
}

TEST_F(DaemonSocketTest, ReplacesADeadSocketAndCreatesItPrivate)
{
    leaveDeadSocket(socket);
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());
    // lstat() looks at the entry itself, so a symbolic link to a socket would not pass as one.
    struct stat st {};
    ASSERT_EQ(::lstat(socket.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // Only the owner may read or write, and on Linux connecting to a socket needs write permission
    // on its file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(ask(socket, R"({"cmd":"state"})").ok());
}

TEST_F(DaemonSocketTest, LogsEachMessageAsOneTimestampedLine)
{
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());
    // The output holds other lines as well, so the multiline option lets ^ and $ match at each
    // line's ends. The path is escaped because the dot in "agent.sock" would otherwise match any
    // character.
    const QRegularExpression line(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\] 监听 Unix socket: %1$")
                                      .arg(QRegularExpression::escape(socket)),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(line.match(QString::fromUtf8(daemon.output())).hasMatch()) << daemon.output().constData();
}

TEST_F(DaemonSocketTest, ExitsWhenThePathCannotBeServed)
{
    // What lies there is said in one sentence with what to do, and never removed.
    const struct {
        const char* kind;
        // Puts the occupant at the path and tells whether that worked.
        std::function<bool(const QString&)> make;
    } occupants[] = {
        {"普通文件", [](const QString& path) { return QFile(path).open(QIODevice::WriteOnly); }},
        {"文件夹", [](const QString& path) { return QDir().mkdir(path); }},
    };
    for (const auto& occupant : occupants) {
        SCOPED_TRACE(occupant.kind);
        // The occupant's Chinese name is also its file name, so the path in the message is tested
        // beyond ASCII too.
        const QString path = dir.filePath(QString::fromUtf8(occupant.kind));
        ASSERT_TRUE(occupant.make(path));
        DaemonProcess onIt(path);
        EXPECT_FALSE(onIt.start());
        // An occupied path ends with the plain status 1, unlike a path served by another daemon,
        // which ends with socketTaken.
        EXPECT_EQ(onIt.waitForExit(), 1);
        // Both values go into one arg() call, so a percent sign in the path could not be taken for
        // a placeholder.
        const QByteArray said = QStringLiteral("Unix socket 路径上是一个%1，不是 socket，不删除也不使用: %2。确认它没用就删掉后再启动 Agent，"
                                               "或用 --socket <路径> 换一个位置。")
                                    .arg(QString::fromUtf8(occupant.kind), path)
                                    .toUtf8();
        EXPECT_TRUE(onIt.waitForOutput(said)) << onIt.output().constData();
        // The occupant has to be recognised before binding; a raw bind() error would not tell the
        // user what to do.
        EXPECT_FALSE(onIt.output().contains("bind() 失败")) << onIt.output().constData();
        EXPECT_TRUE(QFileInfo::exists(path)) << "what is no socket is never removed";
    }

    // The file name alone has 120 bytes, over the limit of 107 whatever the folder. Nothing lies
    // at this path, so the refusal is about its length only.
    DaemonProcess tooLong(dir.filePath(QString(120, u'x')));
    EXPECT_FALSE(tooLong.start());
    EXPECT_EQ(tooLong.waitForExit(), 1);
    EXPECT_TRUE(tooLong.waitForOutput("socket 路径无效或过长（最多 107 字节）"));
}

TEST_F(DaemonSocketTest, ASilentClientDoesNotHoldUpOthers)
{
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());
    // Connected first and left without sending a byte, so a daemon that read its clients one after
    // another would be stuck on this one.
    const int quiet = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = address(socket);
    ASSERT_EQ(::connect(quiet, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    UnixSocketClient::Options options;
    // A longer wait could pass merely because the daemon had meanwhile dropped the silent client.
    options.receiveTimeout = std::chrono::milliseconds(500);  // below the daemon's idle limit
    const auto reply = UnixSocketClient::request(socket, R"({"cmd":"status"})", options);
    EXPECT_TRUE(reply.ok()) << UnixSocketClient::statusName(reply.status);
    ::close(quiet);
}

// Three things must hold with 1,000 silent connections open: a request is answered in time, a hook
// still gets its approval, and the lease outlives the idle limit that ends the silent ones.
TEST_F(DaemonSocketTest, AThousandClientsThatNeverSpeakHoldUpNeitherARequestNorALease)
{
    constexpr int kSilent = 1000;
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // This process holds the client ends itself; the 200 on top leave room for its other
    // descriptors. A hard limit under 1,200 cannot be raised without privileges, so the test is
    // skipped there.
    if (limit.rlim_max < kSilent + 200)
        GTEST_SKIP() << "the hard limit of open files is " << limit.rlim_max;
    // Raises the soft limit to at least 1,200 and keeps a higher one. It has to come before the
    // daemon starts, because a child process inherits the limits in force at that time.
    limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, kSilent + 200);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());

    // The studio's lease on the keyboard, and the lever at automatic.
    const int lease = SilentClient::connectTo(socket);
    ASSERT_GE(lease, 0);
    const QByteArray leaseRequest = R"({"cmd":"set_bluetooth_owner","value":"qivletStudio","lease":true})" "\n";
    ASSERT_EQ(::send(lease, leaseRequest.constData(), static_cast<size_t>(leaseRequest.size()), MSG_NOSIGNAL), leaseRequest.size());
    // Kept for the whole test: first it waits for the lease's reply, later the same entry is
    // polled with no wait to see whether the connection was closed.
    pollfd leaseEvents{lease, POLLIN, 0};
    ASSERT_EQ(::poll(&leaseEvents, 1, 20000), 1);
    char leaseReply[256];
    const ssize_t n = ::recv(lease, leaseReply, sizeof leaseReply, 0);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(QByteArray(leaseReply, n).contains(R"("lease":true)")) << QByteArray(leaseReply, n).constData();
    // The 0 set here is what the status below returns and what the hook's approval rests on.
    ASSERT_TRUE(ask(socket, R"({"cmd":"set_switch_override","value":0})").ok());

    std::vector<int> silent;
    for (int i = 0; i < kSilent; ++i) {
        // The descriptors stay open until the end, so the daemon has to hold the connections or
        // close them itself.
        silent.push_back(SilentClient::connectTo(socket));
        ASSERT_GE(silent.back(), 0) << "client " << i << ": " << std::strerror(errno);
    }

    // Answered while they are all still connected, far within what the old limits
    // (256 open, each silent one closed after 2 s) made it wait.
    UnixSocketClient::Options options;
    // Three seconds for sending and for receiving alike; a daemon that first had to work through
    // batches of silent clients would miss this.
    options.sendTimeout = options.receiveTimeout = std::chrono::milliseconds(3000);
    const auto status = UnixSocketClient::request(socket, R"({"cmd":"status"})", options);
    ASSERT_TRUE(status.ok()) << UnixSocketClient::statusName(status.status);
    EXPECT_EQ(status.line, R"({"lightMode":null,"switchState":0})");
    // A tool's permission request is approved from the lever, not left to time out.
    QProcessEnvironment hookEnvironment = QProcessEnvironment::systemEnvironment();
    // The hook finds the daemon through this variable; without it, it would try the default path.
    hookEnvironment.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), socket);
    const BuiltProgram::Run hook = BuiltProgram::run(QStringLiteral("qivletconfig-agent"),
                                                     {QStringLiteral("hook"), QStringLiteral("PermissionRequest")},
                                                     R"({"tool_name":"Bash"})", hookEnvironment);
    ASSERT_TRUE(hook.finished);
    EXPECT_TRUE(hook.standardOutput.contains(R"("behavior":"allow")")) << hook.standardOutput.constData();

    // The silent ones are dropped after the idle limit; the lease is not.
    EXPECT_TRUE(waitUntil([&] { return std::all_of(silent.begin(), silent.end(), SilentClient::closedByServer); }));
    // A closed connection would report readable or hung up, so 0 means it is still open and has
    // nothing to read.
    EXPECT_EQ(::poll(&leaseEvents, 1, 0), 0) << "the lease's connection was closed";
    EXPECT_FALSE(daemon.output().contains("Qivlet Studio 的连接已关闭"));
    for (const int fd : silent)
        ::close(fd);
    ::close(lease);
    // Closing the connection is what ends the lease, so the message must appear now and, as
    // checked above, not before.
    EXPECT_TRUE(daemon.waitForOutput("Qivlet Studio 的连接已关闭，收回键盘")) << daemon.output().constData();
}

// All 300 connections are made before the first request is sent, so the daemon faces them together
// and not as a trickle.
TEST_F(DaemonSocketTest, ABurstOfConnectionsThatDoNotWaitIsAllAnswered)
{
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());
    // Several AI sessions' hooks at once: each connects without waiting, which fails
    // at once when the listen queue is full.
    constexpr int kClients = 300;
    std::vector<int> clients;
    const sockaddr_un addr = address(socket);
    for (int i = 0; i < kClients; ++i) {
        // A blocking connect would wait for room in the listen queue and hide a queue that is too
        // short. On a non-blocking socket it fails at once, and the assertion below names the
        // client.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        clients.push_back(fd);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0)
            << "client " << i << ": " << std::strerror(errno);
    }
    const QByteArray request = R"({"cmd":"state"})" "\n";
    for (const int fd : clients)
        ASSERT_EQ(::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL), request.size());

    std::vector<QByteArray> replies(clients.size());
    std::size_t answered = 0;
    QElapsedTimer waited;
    waited.start();
    // The 20 seconds cover all replies together. If some stay away the loop still ends, and the
    // comparison after it names the clients concerned.
    while (answered < clients.size() && waited.elapsed() < 20000) {
        std::vector<pollfd> fds;
        for (const int fd : clients)
            fds.push_back({fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 200);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            // A finished connection can keep reporting that the other side hung up; skipping those
            // that have their line feed keeps them from being counted twice.
            if (!(fds[i].revents & (POLLIN | POLLHUP)) || replies[i].endsWith('\n'))
                continue;
            char buffer[256];
            const ssize_t n = ::recv(clients[i], buffer, sizeof buffer, 0);
            if (n > 0)
                replies[i].append(buffer, n);
            // A reply may arrive in pieces, so a client counts as answered once its line feed is
            // in. A receive that fails adds nothing and is tried again in the next round.
            if (replies[i].endsWith('\n') || n == 0)
                ++answered;
        }
    }
    for (const int fd : clients)
        ::close(fd);
    for (std::size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(replies[i], QByteArray(R"({"ok":true})" "\n")) << "client " << i;
}

TEST_F(DaemonSocketTest, StopSignalsEndTheDaemonAndRemoveItsSocket)
{
    // Both rounds use the same path, so the second also shows that nothing of the first is in its
    // way.
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        DaemonProcess daemon(socket);
        ASSERT_TRUE(daemon.start());
        daemon.signal(signalNumber);
        // A status of 0 means the daemon handled the signal and ended by itself; an unhandled one
        // would have killed it before it could remove the socket file.
        EXPECT_EQ(daemon.waitForExit(), 0) << signalNumber;
        EXPECT_FALSE(QFileInfo::exists(socket)) << signalNumber << ": a socket file left behind looks like a running daemon";
    }
}

TEST_F(DaemonSocketTest, AStoppedDaemonLeavesASocketThatReplacedItsOwnAlone)
{
    DaemonProcess first(socket);
    ASSERT_TRUE(first.start());
    // Removing the file does not stop the first daemon, which goes on listening on a socket
    // without a name. The path is free, though, so the second can bind a new file there.
    ASSERT_TRUE(QFile::remove(socket));
    DaemonProcess second(socket);
    ASSERT_TRUE(second.start());

    // The first daemon must notice that the file at its path is no longer its own. Removing it by
    // name alone would cut off the second, which the request below would show.
    first.signal(SIGTERM);
    EXPECT_EQ(first.waitForExit(), 0);
    EXPECT_TRUE(ask(socket, R"({"cmd":"state"})").ok()) << "the second daemon's socket is still served";

    // The counterpart: a daemon whose file is still its own does remove it.
    second.signal(SIGTERM);
    EXPECT_EQ(second.waitForExit(), 0);
    EXPECT_FALSE(QFileInfo::exists(socket));
}

// Another user's socket file or listener is never taken over. Needs root to act
// as another user.
class DaemonForeignUserTest : public DaemonSocketTest {
protected:
    // Serves as user and group number alike. The expected log texts spell the number out, so they
    // have to change with it.
    static constexpr uid_t kOther = 65534;
    // A skip during set-up keeps the test body from running. QTemporaryDir makes its folder
    // private to the owner, so the mode is opened for the other user to create and reach sockets
    // in it.
    void SetUp() override
    {
        if (::getuid() != 0)
            GTEST_SKIP() << "needs root to stand in for another user";
        ::chmod(dir.path().toLocal8Bit().constData(), 0777);
    }
};

TEST_F(DaemonForeignUserTest, LeavesAnotherUsersSocketFile)
{
    leaveDeadSocket(socket);
    // The socket is as dead as the one that ReplacesADeadSocketAndCreatesItPrivate sees replaced;
    // the owner is the only difference, so the refusal must come from that.
    ASSERT_EQ(::chown(socket.toLocal8Bit().constData(), kOther, kOther), 0);
    DaemonProcess daemon(socket);
    EXPECT_FALSE(daemon.start());
    EXPECT_EQ(daemon.waitForExit(), AgentExitStatus::socketTaken);
    EXPECT_TRUE(daemon.waitForOutput("属于其他用户（uid=65534）"));
    struct stat st {};
    ASSERT_EQ(::lstat(socket.toLocal8Bit().constData(), &st), 0);
    // A file replaced by the daemon would belong to root, so the unchanged owner shows it is still
    // the old one.
    EXPECT_EQ(st.st_uid, kOther);
}

TEST_F(DaemonForeignUserTest, RefusesAnotherUsersListenerAndPeers)
{
    // A listener of another user.
    int ready[2];
    // The first pipe tells the test that the child is listening, the second keeps the child alive
    // until the test closes its end. This needs no sleeping on either side.
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const QString foreignPath = dir.filePath(QStringLiteral("foreign.sock"));
    // Built before the fork, so the child has only system calls left to make.
    const sockaddr_un foreignAddr = address(foreignPath);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        // The group goes first: once the user is changed, the process no longer has the right to
        // change its group. The child leaves through _exit() so that it does not run the test
        // program's own clean-up.
        if (::setgid(kOther) != 0 || ::setuid(kOther) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&foreignAddr), sizeof foreignAddr) != 0 || ::listen(fd, 5) != 0)
            ::_exit(3);
        char c = 'r';
        [[maybe_unused]] auto w = ::write(ready[1], &c, 1);
        // Returns when the last writing end is closed. The child has closed its own copy above, or
        // it would wait for itself forever.
        [[maybe_unused]] auto r = ::read(hold[0], &c, 1);  // until the test closes it
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    // The test's copy of the writing end is closed by now, so a child that failed early gives 0
    // here and fails the test instead of blocking it.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    DaemonProcess refused(foreignPath);
    EXPECT_FALSE(refused.start());
    EXPECT_EQ(refused.waitForExit(), AgentExitStatus::socketTaken);
    EXPECT_TRUE(refused.waitForOutput("由其他用户（uid=65534）监听"));
    ::close(hold[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);

    // A peer of another user that reaches our socket gets nothing.
    DaemonProcess daemon(socket);
    // The wider mode set next lets the other user connect at all. Without it the file's
    // permissions would stop the peer, and the daemon's own look at the user number would go
    // untested.
    ASSERT_TRUE(daemon.start());
    ::chmod(socket.toLocal8Bit().constData(), 0666);
    const sockaddr_un ours = address(socket);
    const pid_t peer = ::fork();
    ASSERT_GE(peer, 0);
    if (peer == 0) {
        if (::setgid(kOther) != 0 || ::setuid(kOther) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&ours), sizeof ours) != 0)
            ::_exit(3);
        const char request[] = R"({"cmd":"status"})";
        [[maybe_unused]] auto w = ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);  // may be closed already
        // The exit status carries the result back: 1 if the daemon sent something, 0 if the
        // connection ended or failed without a byte.
        char buffer[64];
        ::_exit(::read(fd, buffer, sizeof buffer) > 0 ? 1 : 0);
    }
    ::waitpid(peer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    // The peer's 2 and 3 fail here as well, so one that could not change its user or connect is
    // not mistaken for one that was turned away.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's peer was answered";
    EXPECT_TRUE(daemon.waitForOutput("拒绝连接：对端用户 uid=65534 不是本用户"));
}

}  // namespace

// A client that sends several requests on one connection is told, in one reply, that a
// connection carries one; none of them is run. One request with its line feed is answered.
TEST_F(DaemonSocketTest, SeveralRequestsOnOneConnectionAreToldThatItCarriesOne)
{
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());
    // Sends all the bytes at once and collects what comes back until the daemon closes, the
    // receive fails or nothing arrives for 10 seconds. Reading on after the first line matters: a
    // second reply would be collected too and spoil the JSON.
    const auto exchange = [&](const QByteArray& requests) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr = address(socket);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::send(fd, requests.constData(), size_t(requests.size()), MSG_NOSIGNAL), requests.size());
        QByteArray reply;
        char buffer[512];
        pollfd readable{fd, POLLIN, 0};
        while (::poll(&readable, 1, 10000) == 1) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            reply.append(buffer, int(n));
        }
        ::close(fd);
        return reply;
    };
    // The override comes first because it leaves a trace: had even one request been run, the
    // status asked for below would show switchState 1 and not null.
    const QByteArray three = "{\"cmd\":\"set_switch_override\",\"value\":1}\n{\"cmd\":\"status\"}\n{\"cmd\":\"status\"}\n";
    const QJsonObject told = QJsonDocument::fromJson(exchange(three)).object();
    EXPECT_EQ(told.value("ok"), false);
    EXPECT_EQ(told.value("error").toString(),
              QStringLiteral("一个连接只收一个请求：这次收到 3 个，一个也没有执行；请每个请求新开一个连接。"));
    EXPECT_TRUE(daemon.waitForOutput("一个连接发来 3 个请求：只收一个，已告知对方"));
    // The override was not set.
    const QJsonObject status = QJsonDocument::fromJson(exchange("{\"cmd\":\"status\"}\n")).object();
    EXPECT_TRUE(status.contains("switchState")) << QJsonDocument(status).toJson().constData();
    EXPECT_TRUE(status.value("switchState").isNull()) << QJsonDocument(status).toJson().constData();
}


// A live-state path that cannot take the file (a folder there) is told of once, and the
// daemon goes on answering; its status says so to the application until a write goes
// through.
TEST_F(DaemonSocketTest, ALiveStatePathThatIsAFolderIsToldOfOnce)
{
    // Makes a folder at the very path of the file, so the daemon can neither open nor replace it
    // as a file.
    ASSERT_TRUE(QDir().mkpath(home.file(kLiveState)));
    DaemonProcess daemon(socket);
    ASSERT_TRUE(daemon.start());
    // Several states in a row give the daemon more than one occasion to complain, without which a
    // single message would prove little.
    for (const int state : {2, 3, 4})
        EXPECT_TRUE(ask(socket, QStringLiteral("{\"cmd\":\"state\",\"value\":%1}").arg(state).toUtf8()).ok());
    const QByteArray said = "实时状态文件 " + home.file(kLiveState).toUtf8() + " 写不进去";
    EXPECT_TRUE(daemon.waitForOutput(said)) << daemon.output().constData();
    EXPECT_TRUE(ask(socket, R"({"cmd":"status"})").ok());
    // Counted after a further request has been answered, so messages of the earlier states have
    // had time to appear.
    EXPECT_EQ(daemon.output().count(said), 1) << daemon.output().constData();
    EXPECT_TRUE(QFileInfo(home.file(kLiveState)).isDir());

    // Asks with "connected":true and picks the problem out of the reply. If the reply has none,
    // the result is an empty object, which the wait below takes as the sign of recovery.
    const auto problem = [&] {
        const auto status = ask(socket, R"({"cmd":"status","connected":true})");
        return QJsonDocument::fromJson(status.line).object().value(QStringLiteral("liveStateProblem")).toObject();
    };
    const QJsonObject told = problem();
    EXPECT_EQ(told.value(QStringLiteral("path")).toString(), home.file(kLiveState));
    EXPECT_FALSE(told.value(QStringLiteral("reason")).toString().isEmpty());
    ASSERT_TRUE(QDir(home.file(kLiveState)).removeRecursively());
    // The new state gives the daemon something to write now that the path is free. The problem may
    // outlast this reply, so its end is waited for.
    EXPECT_TRUE(ask(socket, R"({"cmd":"state","value":5})").ok());
    EXPECT_TRUE(waitUntil([&] { return problem().isEmpty(); }));
    EXPECT_TRUE(QFileInfo(home.file(kLiveState)).isFile());
}
