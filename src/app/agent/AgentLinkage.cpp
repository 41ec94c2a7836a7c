#include "app/agent/AgentLinkage.h"

#include "app/agent/AgentLinkControl.h"

#include <algorithm>

namespace AgentLinkage {

namespace {

// A daemon started by hand stands in for the unit where none can run.
bool installedOrUnitless(const AgentLinkControl& control)
{
    return control.isInstalled() || !control.serviceManagerProblem().isEmpty();
}

// With the daemon holding the keyboard no hand-over writes them first: the studio
// borrows the keyboard for it.
void writeKeysTheKeyboardShouldNotKeep(AgentLinkControl& control)
{
    if (!control.keyboardKeysProblem().isEmpty())
        control.writeKeyboardKeys();
}

}  // namespace

bool toolsWanting(const AgentLinkControl& control)
{
    const QList<AiToolStatus> tools = control.tools();
    return std::any_of(tools.cbegin(), tools.cend(), [](const AiToolStatus& tool) { return tool.wanting(); });
}

bool isReady(const AgentLinkControl& control)
{
    return control.toolsRead() && installedOrUnitless(control) && control.isRunning()
           && control.bluetoothHolder() == BluetoothConnectionOwner::agentDaemon && control.keyboardKeysProblem().isEmpty()
           && !toolsWanting(control);
}

bool isEnabled(const AgentLinkControl& control)
{
    // Without a unit there is something to install, unless none can run and a daemon
    // started by hand already serves the installed hooks (or there is no tool to hook).
    const QList<AiToolStatus> tools = control.tools();
    const bool noTool = std::none_of(tools.cbegin(), tools.cend(), [](const AiToolStatus& tool) { return tool.present; });
    const bool unitlessAndServed =
        !control.serviceManagerProblem().isEmpty() && (control.hooksInstalled() || noTool) && control.isRunning();
    return control.isInstalled() || unitlessAndServed;
}

Step enable(AgentLinkControl& control)
{
    const bool handOver = control.bluetoothHolder() != BluetoothConnectionOwner::agentDaemon;
    if (!isEnabled(control)) {
        control.install();
        // A daemon that already runs takes the keyboard in the same click.
        if (control.isRunning() && handOver)
            control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
        else if (!handOver)
            writeKeysTheKeyboardShouldNotKeep(control);
        return Step::install;
    }
    // Every tool on this machine is brought to current; current ones are left alone.
    if (toolsWanting(control))
        control.bringToolsToCurrent();
    // A hand-over loads and starts the daemon itself, and tells of its failure.
    if (handOver) {
        control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
        return Step::handOver;
    }
    if (!control.isRunning())
        control.start();
    writeKeysTheKeyboardShouldNotKeep(control);
    return Step::handOver;
}

}  // namespace AgentLinkage
