#include "agentmanager/AgentManager.h"
#include "agentmanager/BluetoothOwnerStore.h"
#include "agentmanager/HookCommandLine.h"
#include "foundation/UserDefaults.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include "ManagerOnSimulatedLink.h"
#include "StubDaemon.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kOwnerKey = QString::fromLatin1(BluetoothOwnerStore::kKey);

struct ManagerFixture {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    QString socketPath = home.file("qivlet.sock");

    std::unique_ptr<AgentManager> manager()
    {
        AgentManager::Options options;
        options.socketPath = socketPath;
        options.defaults = defaults.get();
        options.applicationDir = home.file("bin");
        return std::make_unique<AgentManager>(options);
    }
};

// Runs refresh() and waits for the daemon's answer to be published.
bool refreshAndWaitForAnswer(AgentManager& manager)
{
    QSignalSpy answered(&manager, &AgentManager::agentStatusAnswered);
    manager.refresh();
    return answered.wait(10000);
}

}  // namespace

TEST(AgentManager, StoredOwnerIsReadAndUnknownValuesAreReplaced)
{
    struct Case {
        const char* name;
        std::optional<QVariant> stored;
        BluetoothConnectionOwner owner;
        QString storedAfter;
    };
    const Case cases[] = {
        {"missing", std::nullopt, BluetoothConnectionOwner::agentDaemon, "agentDaemon"},
        {"studio", QVariant(QStringLiteral("qivletStudio")), BluetoothConnectionOwner::qivletStudio, "qivletStudio"},
        {"daemon", QVariant(QStringLiteral("agentDaemon")), BluetoothConnectionOwner::agentDaemon, "agentDaemon"},
        {"other text", QVariant(QStringLiteral("studio")), BluetoothConnectionOwner::agentDaemon, "agentDaemon"},
        {"other case", QVariant(QStringLiteral("QivletStudio")), BluetoothConnectionOwner::agentDaemon, "agentDaemon"},
        {"not a text", QVariant(qint64(1)), BluetoothConnectionOwner::agentDaemon, "agentDaemon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerFixture f;
        if (c.stored)
            f.defaults->setValue(kOwnerKey, *c.stored);
        const auto manager = f.manager();
        EXPECT_EQ(manager->bluetoothConnectionOwner(), c.owner);
        EXPECT_EQ(f.defaults->string(kOwnerKey), c.storedAfter);
        EXPECT_EQ(manager->property("bluetoothConnectionOwner").toString(), c.storedAfter);
    }
}

TEST(AgentManager, RefreshReadsTheInstallationWithoutADaemon)
{
    ManagerFixture f;
    auto manager = f.manager();
    EXPECT_FALSE(manager->isInstalled());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(manager->isAgentBLEConnected());
    EXPECT_FALSE(manager->hooksInstalled());

    // Unit file present, socket absent; a launch-agent file is nothing on Linux.
    f.home.write("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist", "<plist/>");
    manager->refresh();
    EXPECT_FALSE(manager->isInstalled());
    f.home.write(".config/systemd/user/lab.morvu.qivletconfig.agent.service", "[Unit]\n");
    manager->refresh();
    EXPECT_TRUE(manager->isInstalled());
    EXPECT_FALSE(manager->isRunning());

    // Neither a regular file nor a folder at the socket path is a running daemon;
    // the keyboard flag falls at once, with no socket traffic.
    f.home.write("qivlet.sock", "left behind");
    QSignalSpy answered(manager.get(), &AgentManager::agentStatusAnswered);
    manager->refresh();
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(manager->isAgentBLEConnected());
    QFile::remove(f.socketPath);
    QDir().mkpath(f.socketPath);
    manager->refresh();
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(answered.count(), 0);
}

TEST(AgentManager, RefreshAsksTheRunningDaemonWhetherItHoldsTheKeyboard)
{
    ManagerFixture f;
    auto daemon = std::make_unique<StubDaemon>(f.socketPath, "{\"switchState\":0,\"lightMode\":3}\n");
    ASSERT_TRUE(daemon->listening());
    auto manager = f.manager();
    QSignalSpy changed(manager.get(), &AgentManager::isAgentBLEConnectedChanged);
    // refresh() returns before the answer: the flag keeps its old value until then.
    EXPECT_TRUE(manager->isRunning());
    EXPECT_FALSE(manager->isAgentBLEConnected());
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_TRUE(manager->isAgentBLEConnected());
    // The look at whether it answers sends nothing; then the status question.
    EXPECT_TRUE(daemon->requests().contains("{\"cmd\":\"status\",\"connected\":true}\n"));

    // A lever that only the software override supplies, with no keyboard reading
    // beside it, does not mean that the daemon holds the keyboard.
    daemon->setReply("{\"switchState\":1,\"lightMode\":null}\n");
    ASSERT_TRUE(refreshAndWaitForAnswer(*manager));
    EXPECT_FALSE(manager->isAgentBLEConnected());

    daemon->setReply("{\"switchState\":1,\"lightMode\":0}\n");
    ASSERT_TRUE(refreshAndWaitForAnswer(*manager));
    EXPECT_TRUE(manager->isAgentBLEConnected());

    // The daemon died and left its socket file: nobody answers there, so it is not
    // running and holds nothing, at once.
    daemon.reset();
    manager->refresh();
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(manager->isAgentBLEConnected());
}

// A daemon that cannot write its live-state file says so in its status: the manager
// words it, with the path, until a status comes without it or the daemon has gone.
TEST(AgentManager, WhatTheDaemonCannotStoreIsSaidUntilItCanOrHasGone)
{
    ManagerFixture f;
    auto daemon = std::make_unique<StubDaemon>(
        f.socketPath, R"({"connected":true,"liveStateProblem":{"path":"/s/current-ide-state.json","reason":"cannot replace /s/current-ide-state.json: Is a directory"}})" "\n");
    ASSERT_TRUE(daemon->listening());
    auto manager = f.manager();
    QSignalSpy changed(manager.get(), &AgentManager::liveStateProblemChanged);
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_TRUE(manager->liveStateProblem().contains(QStringLiteral("/s/current-ide-state.json（Is a directory）")))
        << manager->liveStateProblem().toStdString();
    ASSERT_TRUE(refreshAndWaitForAnswer(*manager));
    EXPECT_EQ(changed.count(), 1) << "said once";

    daemon->setReply(R"({"connected":true})" "\n");
    ASSERT_TRUE(refreshAndWaitForAnswer(*manager));
    EXPECT_TRUE(manager->liveStateProblem().isEmpty());

    daemon->setReply(R"({"connected":true,"liveStateProblem":{"path":"/s/x","reason":"Permission denied"}})" "\n");
    ASSERT_TRUE(refreshAndWaitForAnswer(*manager));
    EXPECT_FALSE(manager->liveStateProblem().isEmpty());
    daemon.reset();
    manager->refresh();
    EXPECT_TRUE(manager->liveStateProblem().isEmpty()) << "nobody answers: nothing to say of it";
}

// Who is connected to the keyboard is the manager's one answer: the application's
// link at once, the daemon as its watch sees it, within a period of the manager's
// clock, whether it starts, connects, lets go or stops.
TEST(AgentManager, TheKeyboardHolderFollowsTheLinkAndTheDaemonWithinAWatchPeriod)
{
    using namespace std::chrono_literals;
    ManagerOnSimulatedLink f;
    auto& [sim, services, link, options] = f;
    AgentManager manager(options);
    EXPECT_EQ(manager.keyboardHolder(), KeyboardHolder::nobody) << "no link handed over yet";
    manager.setKeyboardLink(&link);
    EXPECT_EQ(manager.keyboardHolder(), KeyboardHolder::qivletStudio);
    EXPECT_EQ(manager.property("keyboardHolder").toString(), "qivletStudio");

    QSignalSpy changed(&manager, &AgentManager::keyboardHolderChanged);
    link.setSuppressAutomaticConnection(true);
    link.disconnect();
    sim.settle();
    EXPECT_EQ(manager.keyboardHolder(), KeyboardHolder::nobody);
    EXPECT_EQ(changed.count(), 1);

    // Within a period of the watch, then the answer of its status question.
    const auto afterAPeriod = [&](KeyboardHolder expected, bool running) {
        sim.run(AgentManager::kDaemonWatchPeriod);
        return waitUntil([&] { return manager.keyboardHolder() == expected && manager.isRunning() == running; });
    };
    auto daemon = std::make_unique<StubDaemon>(options.socketPath, "{\"switchState\":0,\"lightMode\":3}\n");
    EXPECT_TRUE(afterAPeriod(KeyboardHolder::agentDaemon, true)) << "a daemon started by hand that connected";
    daemon->setReply("{\"switchState\":1,\"lightMode\":null}\n");
    EXPECT_TRUE(afterAPeriod(KeyboardHolder::nobody, true)) << "the daemon let the keyboard go";
    daemon->setReply("{\"switchState\":0,\"lightMode\":1}\n");
    EXPECT_TRUE(afterAPeriod(KeyboardHolder::agentDaemon, true)) << "and took it again";
    daemon.reset();
    EXPECT_TRUE(afterAPeriod(KeyboardHolder::nobody, false)) << "the daemon was stopped";
    static_assert(AgentManager::kDaemonWatchPeriod <= 1s, "seen within 2 s, the question included");

    // Without a link nothing is watched.
    manager.setKeyboardLink(nullptr);
    daemon = std::make_unique<StubDaemon>(options.socketPath, "{\"switchState\":0,\"lightMode\":3}\n");
    sim.run(3 * AgentManager::kDaemonWatchPeriod);
    EXPECT_FALSE(manager.isRunning());
}

TEST(AgentManager, SwitchOverrideIsSentInTheBackground)
{
    ManagerFixture f;
    StubDaemon daemon(f.socketPath, "{\"ok\":true,\"switchState\":1,\"override\":1}\n");
    auto manager = f.manager();
    manager->sendSwitchOverride(1).waitForFinished();
    manager->sendSwitchOverride(std::nullopt).waitForFinished();
    ASSERT_TRUE(daemon.waitForRequests(3));  // the first is the status query of the creation
    const QList<QByteArray> requests = daemon.requests();
    EXPECT_TRUE(requests.contains("{\"cmd\":\"set_switch_override\",\"value\":1}\n"));
    EXPECT_TRUE(requests.contains("{\"cmd\":\"set_switch_override\",\"value\":null}\n"));

    // Quick flips reach the daemon in order, so it ends at the last one.
    manager->sendSwitchOverride(0);
    manager->sendSwitchOverride(1);
    manager->sendSwitchOverride(0).waitForFinished();
    EXPECT_EQ(daemon.requests().constLast(), "{\"cmd\":\"set_switch_override\",\"value\":0}\n");

    // Without a daemon it is a silent no-op.
    ManagerFixture none;
    none.manager()->sendSwitchOverride(0).waitForFinished();
}

TEST(AgentManager, PathsLieUnderHomeAndBesideTheApplication)
{
    ManagerFixture f;
    auto manager = f.manager();
    EXPECT_EQ(manager->agentBinaryPath(), f.home.file("bin/qivletconfig-agent"));
    EXPECT_EQ(manager->serviceFilePath(), f.home.file(".config/systemd/user/lab.morvu.qivletconfig.agent.service"));
    EXPECT_EQ(manager->logFilePath(), f.home.file(".local/state/QivletConfig/diagnostics/agent.log"));
    EXPECT_TRUE(QFileInfo(f.home.file(".local/state/QivletConfig/diagnostics")).isDir());
    EXPECT_FALSE(f.home.exists("Library"));
}

TEST(AgentManager, OwnHookCommandsAreRecognised)
{
    const std::pair<const char*, bool> cases[] = {
        {"'/Applications/Qivlet Studio/qivletconfig-agent' hook PreToolUse", true},
        {"/bin/zsh -lc ''\\''/opt/q/qivletconfig-agent'\\'' hook CodexStop'", true},
        {"bash ~/.claude/hooks/qivlet-state.sh 3", true},
        {"'/opt/q/QIVLETCONFIG-AGENT' hook PreToolUse", false},
        {"my-own-hook.sh", false},
        {"", false},
    };
    for (const auto& [command, own] : cases)
        EXPECT_EQ(HookCommandLine::isQivletHookCommand(QString::fromUtf8(command)), own) << command;
}

TEST(AgentManager, OperationsOfLaterStagesChangeNothingAndSaySo)
{
    ManagerFixture f;
    auto manager = f.manager();
    manager->install();
    EXPECT_TRUE(manager->hasAgentUserAlert());
    EXPECT_FALSE(manager->agentUserAlertText().isEmpty());
    manager->dismissAgentUserAlert();
    EXPECT_FALSE(manager->hasAgentUserAlert());
    EXPECT_FALSE(f.home.exists("Library"));
}
