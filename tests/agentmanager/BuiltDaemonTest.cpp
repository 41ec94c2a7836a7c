/*
 * Starts the built daemon program as a child process and checks what an AgentManager makes of it.
 * The daemon must be listening before the manager is built, because the first check expects it to
 * be running already. Status is then read in two ways: through the manager's signal, and as raw
 * JSON over the same socket.
 */
#include "agentmanager/AgentManager.h"
#include "agentmanager/AgentSocketClient.h"
#include "foundation/UnixSocketClient.h"
#include "foundation/UserDefaults.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The built daemon on a socket under the temporary home, with no keyboard.
struct RunningDaemon {
    QProcess process;
    QByteArray output;

    bool start(const QString& socketPath)
    {
        process.start(BuiltProgram::path("qivletconfig-agent"), {"--socket", socketPath});
        // The output is gathered across reads, since the line may arrive in pieces. The 20 s limit
        // applies to each wait for new output, and a daemon that exits early also ends the wait
        // with false.
        while (!output.contains("监听 Unix socket: ")) {
            if (!process.waitForReadyRead(20000))
                return false;
            output += process.readAllStandardOutput();
        }
        return true;
    }
    ~RunningDaemon()
    {
        process.terminate();
        // Killed only if it has not ended 20 s after the polite request; the last wait keeps
        // QProcess from being destroyed with its child still running.
        if (!process.waitForFinished(20000))
            process.kill();
        process.waitForFinished();
    }
};

QByteArray rawStatus(const QString& socketPath)
{
    return UnixSocketClient::request(socketPath, AgentSocketClient::statusRequest()).line;
}

}  // namespace

TEST(BuiltDaemon, ManagerSeesTheDaemonRunAndKnowsItHasNoKeyboard)
{
    TempHome home;
    const QString path = home.file("qivlet.sock");
    RunningDaemon daemon;
    ASSERT_TRUE(daemon.start(path)) << daemon.output.toStdString();

    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(home.file("studio-defaults.json")));
    AgentManager::Options options;
    options.socketPath = path;
    options.defaults = defaults.get();
    AgentManager manager(options);
    QSignalSpy answered(&manager, &AgentManager::agentStatusAnswered);
    EXPECT_TRUE(manager.isRunning());
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_FALSE(manager.isAgentBLEConnected());
    EXPECT_TRUE(AgentManager::agentSocketAlive(path));

    // The software override makes the daemon report a lever, yet it still holds no keyboard.
    manager.sendSwitchOverride(1).waitForFinished();
    const auto status = QJsonDocument::fromJson(rawStatus(path)).object();
    EXPECT_EQ(status.value("switchState"), QJsonValue(1));
    EXPECT_TRUE(status.value("lightMode").isNull());
    manager.refresh();
    // The refresh is answered through the event loop, so without this wait the next check could
    // still see the state from before the override.
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_FALSE(manager.isAgentBLEConnected());

    manager.sendSwitchOverride(std::nullopt).waitForFinished();
    EXPECT_TRUE(QJsonDocument::fromJson(rawStatus(path)).object().value("switchState").isNull());
}
