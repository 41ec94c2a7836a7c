#include "app/agent/AgentLinkage.h"

#include "app/agent/AgentLinkControl.h"

namespace AgentLinkage {

namespace {

// A daemon started by hand stands in for the unit where none can run.
bool installedOrUnitless(const AgentLinkControl& control)
{
    return control.isInstalled() || !control.serviceManagerProblem().isEmpty();
}

}  // namespace

bool isReady(const AgentLinkControl& control)
{
    return installedOrUnitless(control) && control.isRunning()
           && control.bluetoothHolder() == BluetoothConnectionOwner::agentDaemon;
}

Step enable(AgentLinkControl& control)
{
    const bool handOver = control.bluetoothHolder() != BluetoothConnectionOwner::agentDaemon;
    // Without a unit there is something to install, unless none can run and a daemon
    // started by hand already serves the installed hooks.
    const bool unitlessAndServed =
        !control.serviceManagerProblem().isEmpty() && control.hooksInstalled() && control.isRunning();
    if (!control.isInstalled() && !unitlessAndServed) {
        control.install();
        // A daemon that already runs takes the keyboard in the same click.
        if (control.isRunning() && handOver)
            control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
        return Step::install;
    }
    // A hand-over loads and starts the daemon itself, and tells of its failure.
    if (handOver) {
        control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
        return Step::handOver;
    }
    if (!control.isRunning())
        control.start();
    return Step::handOver;
}

}  // namespace AgentLinkage
