#pragma once

#include "agentmanager/AgentManager.h"
#include "platform/RecordingServiceControl.h"

#include "../keyboard/SimulatedLink.h"

// What a real agent manager beside the application's link on the simulated keyboard
// is made with: the link's home, clock and user defaults, the service manager
// recorded, nothing installed. The link is connected; `manager()` makes one.
struct ManagerOnSimulatedLink {
    ManagerOnSimulatedLink()
    {
        options.socketPath = sim.home.file("qivlet.sock");
        options.defaults = sim.defaults.get();
        options.applicationDir = sim.home.file("bin");
        options.scheduler = &sim.scheduler;
        options.serviceControl = &services;
    }

    SimulatedLink sim{QStringLiteral("qivletStudio")};
    RecordingServiceControl services;
    QivletBLEManager& link = sim.connected();
    AgentManager::Options options;
};
