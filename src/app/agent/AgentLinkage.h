#pragma once

class AgentLinkControl;

// The keyboard counts as linked to the AI tools ("联动") when the daemon's unit is
// installed (or no unit can be, where no user service manager answers and the daemon
// was started by hand), the daemon runs and it was given the Bluetooth link. The
// status pane and the assistant share this test and the steps that get there.
namespace AgentLinkage {

// Installed, running and given the keyboard, read in that order, with no key of the
// keyboard left that answers a tool wrongly (keyboardKeysProblem), and every AI tool
// on this machine running our hooks as this build writes them (trusted where the
// tool asks for trust).
bool isReady(const AgentLinkControl& control);
// Some AI tool on this machine still waits for its hooks (AiToolStatus::wanting).
bool toolsWanting(const AgentLinkControl& control);
// The one-click linkage's install is done: the unit installed, or, where no unit can
// be, a daemon started by hand serves the installed hooks. The studio borrowing the
// keyboard for an edit leaves it enabled.
bool isEnabled(const AgentLinkControl& control);

enum class Step { install, handOver };

// The one-click linkage on the control's current flags (refresh first when they may
// be stale): without the unit it installs (the unit where it can be, every tool's
// hooks), and a daemon that already runs is handed Bluetooth in the same click;
// otherwise it brings every tool that waits to current (bringToolsToCurrent) and
// hands Bluetooth to the daemon (which starts it), or, when the daemon holds it
// already, starts the daemon when it is not running. A hand-over writes the keys the
// keyboard should not keep first; with the daemon holding the keyboard they are
// written as the control does (writeKeyboardKeys). Returns which of the two it did.
Step enable(AgentLinkControl& control);

}  // namespace AgentLinkage
