#include "app/agent/AgentLinkage.h"

#include "app/agent/AgentLinkControl.h"

namespace AgentLinkage {

bool isReady(const AgentLinkControl& control)
{
    return control.isInstalled() && control.isRunning()
           && control.bluetoothConnectionOwner() == BluetoothConnectionOwner::agentDaemon;
}

Step enable(AgentLinkControl& control)
{
    if (!control.isInstalled()) {
        control.install();
        return Step::install;
    }
    control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
    if (!control.isRunning())
        control.start();
    return Step::handOver;
}

}  // namespace AgentLinkage
