#include "agentmanager/AgentManager.h"
#include "agentmanager/AgentSocketClient.h"
#include "foundation/UserDefaults.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"

#include "StubDaemon.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(AgentSocketClient, StatusQueryAnswersWhetherTheDaemonHoldsTheKeyboard)
{
    TempHome home;
    const QString path = home.file("qivlet.sock");
    EXPECT_FALSE(AgentSocketClient::querySocketBLEConnected(path));  // no socket file

    StubDaemon daemon(path, {});
    ASSERT_TRUE(daemon.listening());
    const std::pair<const char*, bool> replies[] = {
        {"{\"switchState\":0,\"lightMode\":3}\n", true},
        {"{\"lightMode\":3,\"switchState\":1}", true},  // closed without a line feed
        {"{\"switchState\":null,\"lightMode\":null}\n", false},
        {"{\"lightMode\":2}\n", false},
        // The software override alone: a lever but no keyboard reading.
        {"{\"switchState\":1,\"lightMode\":null}\n", false},
        {"{\"switchState\":1}\n", false},
        {"{\"error\":\"unknown cmd: status\"}\n", false},
        // Said outright: a keyboard that answers no command is connected all the same.
        {"{\"switchState\":null,\"lightMode\":null,\"connected\":true}\n", true},
        {"{\"switchState\":1,\"lightMode\":3,\"connected\":false}\n", false},
        {"[{\"switchState\":0,\"lightMode\":3}]\n", false},
        {"switchState=0\n", false},
        {"", false},  // closed without a reply
    };
    int served = 0;
    for (const auto& [reply, holds] : replies) {
        daemon.setReply(reply);
        EXPECT_EQ(AgentSocketClient::querySocketBLEConnected(path), holds) << reply;
        ASSERT_TRUE(daemon.waitForRequests(++served));
    }
    for (const QByteArray& request : daemon.requests())
        EXPECT_EQ(request, "{\"cmd\":\"status\",\"connected\":true}\n");
}

TEST(AgentSocketClient, OverrideRequestsAndTheProbe)
{
    EXPECT_EQ(AgentSocketClient::statusRequest().size(), 34);
    EXPECT_EQ(AgentSocketClient::switchOverrideRequest(1), "{\"cmd\":\"set_switch_override\",\"value\":1}\n");
    EXPECT_EQ(AgentSocketClient::switchOverrideRequest(0), "{\"cmd\":\"set_switch_override\",\"value\":0}\n");
    EXPECT_EQ(AgentSocketClient::switchOverrideRequest(255), "{\"cmd\":\"set_switch_override\",\"value\":255}\n");
    EXPECT_EQ(AgentSocketClient::switchOverrideRequest(std::nullopt),
              "{\"cmd\":\"set_switch_override\",\"value\":null}\n");

    TempHome home;
    const QString path = home.file("qivlet.sock");
    EXPECT_FALSE(AgentSocketClient::agentSocketAlive(path));
    {
        StubDaemon daemon(path, "{\"ok\":true}\n");
        EXPECT_TRUE(AgentSocketClient::agentSocketAlive(path));
        ASSERT_TRUE(daemon.waitForRequests(1));
        EXPECT_EQ(daemon.requests().value(0), QByteArray());  // the probe sends nothing
        AgentSocketClient::sendSwitchOverride(path, 7);
        ASSERT_TRUE(daemon.waitForRequests(2));
        EXPECT_EQ(daemon.requests().value(1), "{\"cmd\":\"set_switch_override\",\"value\":7}\n");
    }
    // The daemon has gone and left its socket file.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(AgentSocketClient::agentSocketAlive(path));
}

// The lease: kept open only when the daemon says it lends the keyboard for as long
// as the connection lasts; a daemon of an earlier build lets go for good.
TEST(AgentSocketClient, ALeaseIsKeptOnlyWhereTheDaemonGrantsOne)
{
    EXPECT_EQ(AgentSocketClient::bluetoothLeaseRequest(),
              "{\"cmd\":\"set_bluetooth_owner\",\"value\":\"qivletStudio\",\"lease\":true}\n");
    TempHome home;
    const QString path = home.file("qivlet.sock");
    const AgentSocketClient::BluetoothLease none = AgentSocketClient::requestBluetoothLease(path);
    EXPECT_FALSE(none.answered);
    EXPECT_EQ(none.descriptor, -1);

    const struct {
        const char* reply;
        bool released;
        bool kept;
    } cases[] = {
        {"{\"ok\":true,\"owner\":\"qivletStudio\",\"lease\":true}\n", true, true},
        {"{\"ok\":true,\"owner\":\"qivletStudio\"}\n", true, false},
        {"{\"ok\":false,\"owner\":\"agentDaemon\",\"lease\":true}\n", false, false},
        {"{\"error\":\"unknown cmd: set_bluetooth_owner\"}\n", false, false},
    };
    int served = 0;
    for (const auto& c : cases) {
        // A socket file of its own each: a stand-in leaves its file behind.
        const QString socket = home.file(QStringLiteral("lease%1.sock").arg(++served));
        StubDaemon daemon(socket, c.reply);
        const AgentSocketClient::BluetoothLease lease = AgentSocketClient::requestBluetoothLease(socket);
        EXPECT_TRUE(lease.answered) << c.reply;
        EXPECT_EQ(lease.released, c.released) << c.reply;
        EXPECT_EQ(lease.descriptor >= 0, c.kept) << c.reply;
        EXPECT_EQ(daemon.requests().value(0), AgentSocketClient::bluetoothLeaseRequest());
        if (lease.descriptor >= 0)
            ::close(lease.descriptor);
    }
}

// A socket served by a process of another user is no daemon of ours: the query and
// the probe answer false, and the override is never sent to it.
TEST(AgentSocketClient, ServerOfAnotherUserIsNotBelieved)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "serving the socket as another user needs root";
    TempHome home;
    const QString folder = home.file("shared");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(home.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    const QString path = folder + "/qivlet.sock";

    QProcess foreign;
    foreign.start(BuiltProgram::path("test-helpers/foreign-daemon"),
                  {"65534", path, "{\"switchState\":0,\"lightMode\":3}\n"});
    ASSERT_TRUE(foreign.waitForReadyRead(10000)) << foreign.readAllStandardError().toStdString();
    ASSERT_EQ(foreign.readLine(), "ready\n");

    EXPECT_FALSE(AgentSocketClient::querySocketBLEConnected(path));
    EXPECT_FALSE(AgentSocketClient::agentSocketAlive(path));
    AgentSocketClient::sendSwitchOverride(path, 1);
    // Its socket file does not count as our daemon running.
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(home.file("defaults.json")));
    AgentManager::Options options;
    options.socketPath = path;
    options.defaults = defaults.get();
    EXPECT_FALSE(AgentManager(options).isRunning());

    // The server saw three connections, and not one byte on any of them.
    QByteArray seen;
    while (seen.count('\n') < 3 && foreign.waitForReadyRead(10000))
        seen += foreign.readAll();
    EXPECT_EQ(seen, "request 0\nrequest 0\nrequest 0\n");
    foreign.kill();
    foreign.waitForFinished();
}
