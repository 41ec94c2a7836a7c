#include "app/agent/AgentLinkage.h"

#include "app/agent/AgentLinkControl.h"

namespace AgentLinkage {

bool isReady(const AgentLinkControl& control)
{
    return control.isInstalled() && control.isRunning()
           && control.bluetoothHolder() == BluetoothConnectionOwner::agentDaemon;
}

Step enable(AgentLinkControl& control)
{
    if (!control.isInstalled()) {
        control.install();
        return Step::install;
    }
    // A hand-over loads and starts the daemon itself, and tells of its failure.
    if (control.bluetoothHolder() != BluetoothConnectionOwner::agentDaemon) {
        control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
        return Step::handOver;
    }
    if (!control.isRunning())
        control.start();
    return Step::handOver;
}

}  // namespace AgentLinkage
