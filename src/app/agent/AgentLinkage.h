#pragma once

class AgentLinkControl;

// The keyboard counts as linked to the AI tools ("联动") when the daemon's unit is
// installed, the daemon runs and it holds the Bluetooth link. The status
// pane and the assistant share this test and the steps that get there.
namespace AgentLinkage {

// Installed, running and held by the daemon, read in that order.
bool isReady(const AgentLinkControl& control);

enum class Step { install, handOver };

// The one-click linkage on the control's current flags (refresh first when they may
// be stale): without the unit it only installs (owner and daemon untouched);
// otherwise it hands Bluetooth to the daemon (which starts it), or, when the daemon
// holds it already, starts the daemon when it is not running. Returns which of the
// two it did.
Step enable(AgentLinkControl& control);

}  // namespace AgentLinkage
