#include "agentmanager/AgentManager.h"
#include "app/agent/AgentManagerLinkControl.h"
#include "app/studio/AgentManagerStudioControl.h"
#include "studio/QivletStudioStore.h"
#include "platform/RecordingServiceControl.h"

#include "../agentmanager/ManagerOnSimulatedLink.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>


// The application's agent link over the manager.
TEST(AgentManagerLinkControl, HandsOverWithTheApplicationsLinkAndTestsTheExecutableAtRefresh)
{
    ManagerOnSimulatedLink f;
    auto& [sim, services, link, options] = f;
    AgentManager manager(options);
    AgentManagerLinkControl control(manager, &link);
    QSignalSpy changed(&control, &AgentLinkControl::changed);

    // The executable test runs once per refresh, not on every read.
    EXPECT_FALSE(control.agentExecutablePresent());
    sim.home.write("bin/qivletconfig-agent", "#!/bin/sh\n");
    QFile::setPermissions(sim.home.file("bin/qivletconfig-agent"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(control.agentExecutablePresent());
    control.refresh();
    EXPECT_TRUE(control.agentExecutablePresent());
    EXPECT_EQ(changed.count(), 1);

    // The hand-over gets the application's link: without a launch agent the daemon
    // becomes the owner, the application keeps the keyboard and the manager says why.
    control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
    sim.settle();
    EXPECT_EQ(control.bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
    EXPECT_EQ(control.bluetoothConnectionOwnerText(), "agentDaemon");
    EXPECT_TRUE(control.hasAgentUserAlert());
    EXPECT_FALSE(link.suppressAutomaticConnection());  // the link was handed over, and let loose again
    EXPECT_GE(changed.count(), 3);  // the owner and the alert
    control.dismissAgentUserAlert();
    EXPECT_FALSE(control.agentUserAlert().has_value());

    // Without a link the owner switch does nothing.
    AgentManagerLinkControl unlinked(manager, nullptr);
    unlinked.selectBluetoothConnectionOwner(QStringLiteral("qivletStudio"));
    unlinked.selectBluetoothConnectionOwner(QStringLiteral("nobody"));
    EXPECT_EQ(manager.bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
    EXPECT_TRUE(services.calls().isEmpty());
}

// The linkage reads the studio's record of the keyboard: a keyboard never written may
// still play its shipped reject key, until a record says otherwise; a hand-over to the
// daemon waits for what the studio writes first.
TEST(AgentManagerLinkControl, FollowsTheShippedKeysOfTheStudiosRecordAndHandsOverAfterTheirWrite)
{
    ManagerOnSimulatedLink f;
    auto& [sim, services, link, options] = f;
    AgentManager manager(options);
    AgentManagerLinkControl control(manager, &link);
    EXPECT_TRUE(control.keyboardKeysProblem().isEmpty()) << "nothing read yet";
    control.followKeyboardKeys(*sim.defaults);
    EXPECT_TRUE(control.keyboardKeysProblem().startsWith(QStringLiteral("键盘里 Mode 1 的 Key3 可能还是出厂的 ↓↓↵")))
        << control.keyboardKeysProblem().toStdString();
    QSignalSpy changed(&control, &AgentLinkControl::changed);
    QivletStudioStore(*sim.defaults).saveSyncRecord({QivletStudioDraft::defaultDraft(), OceanLightConfig{}, {}});
    EXPECT_TRUE(control.keyboardKeysProblem().isEmpty());
    EXPECT_EQ(changed.count(), 1);

    std::function<void()> pending;
    control.setBeforeHandOverToDaemon([&pending](std::function<void()> handOver) { pending = std::move(handOver); });
    control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
    sim.settle();
    EXPECT_EQ(manager.bluetoothConnectionOwner(), BluetoothConnectionOwner::qivletStudio) << "handed over before the write ended";
    ASSERT_TRUE(pending);
    pending();
    sim.settle();
    EXPECT_EQ(manager.bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
}

// The studio's agent control over the manager: the lever inspector's flags and
// owner follow the manager, and install reaches it.
TEST(AgentManagerStudioControl, FollowsTheManagersFlagsAndOwnerAndInstallsThroughIt)
{
    ManagerOnSimulatedLink f;
    auto& [sim, services, link, options] = f;
    AgentManager manager(options);
    AgentManagerStudioControl control(manager);
    QSignalSpy installed(&control, &StudioAgentControl::isInstalledChanged);
    QSignalSpy owner(&control, &StudioAgentControl::bluetoothOwnerChanged);

    EXPECT_FALSE(control.isInstalled());
    EXPECT_FALSE(control.isRunning());
    EXPECT_FALSE(control.hooksInstalled());
    EXPECT_TRUE(control.isBluetoothOwnedByStudio());

    sim.home.write(".config/systemd/user/lab.morvu.qivletconfig.agent.service", "[Unit]\n");
    control.refresh();
    sim.settle();
    EXPECT_TRUE(control.isInstalled());
    EXPECT_EQ(installed.count(), 1);

    // Without the agent's program the manager's install says so.
    control.install();
    ASSERT_TRUE(control.agentUserAlert());
    EXPECT_TRUE(control.agentUserAlert()->contains(QStringLiteral("qivletconfig-agent")));

    control.setBluetoothOwnerToAgentDaemon(link);
    sim.settle();
    EXPECT_FALSE(control.isBluetoothOwnedByStudio());
    EXPECT_GE(owner.count(), 1);
}
