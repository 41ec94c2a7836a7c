#include "agentmanager/AgentManager.h"
#include "app/studio/AgentManagerStudioControl.h"
#include "platform/RecordingServiceControl.h"

#include "keyboard/SimulatedLink.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// The studio's agent control over a real agent manager (the service manager
// recorded): the lever inspector's flags and owner follow the manager, and install
// reaches it.
TEST(AgentManagerStudioControl, FollowsTheManagersFlagsAndOwnerAndInstallsThroughIt)
{
    SimulatedLink sim{QStringLiteral("qivletStudio")};
    RecordingServiceControl services;
    QivletBLEManager& link = sim.connected();
    AgentManager::Options options;
    options.socketPath = sim.home.file("qivlet.sock");
    options.defaults = sim.defaults.get();
    options.applicationDir = sim.home.file("bin");
    options.scheduler = &sim.scheduler;
    options.serviceControl = &services;
    AgentManager manager(options);
    AgentManagerStudioControl control(manager);
    QSignalSpy installed(&control, &StudioAgentControl::isInstalledChanged);
    QSignalSpy owner(&control, &StudioAgentControl::bluetoothOwnerChanged);

    EXPECT_FALSE(control.isInstalled());
    EXPECT_FALSE(control.isRunning());
    EXPECT_FALSE(control.hooksInstalled());
    EXPECT_TRUE(control.isBluetoothOwnedByStudio());

    sim.home.write("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist", "<plist/>");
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
