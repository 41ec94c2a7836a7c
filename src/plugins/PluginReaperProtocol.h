#pragma once

#include <csignal>

// What the plug-in client and qivlet-plugin-reaper agree on. The client starts
//
//   qivlet-plugin-reaper --host <host pid> --name <label> -- <program> [arguments...]
//
// as the leader of a process group of its own. The reaper runs the program in
// that group and in a container that ends as one with the reaper, however it ends
// (the best the system offers, see reaper/PluginContainer.h; `--container <kind>`
// names the first kind tried), becomes the child subreaper of everything the
// program starts, and when the program has ended, ends whatever it left running
// (also what detached into a session of its own), then exits with the program's
// own status. Signals
// the host sends to the group reach the program directly; the reaper lets them
// pass, and passes on those that came before the program was in the group.
namespace PluginReaperProtocol {

inline constexpr const char* program = "qivlet-plugin-reaper";

// Sent to the reaper alone: end the program and everything it started, at once.
inline constexpr int endAllSignal = SIGUSR1;
// The reaper's parent-death signal: the host is gone, so the same, at once.
inline constexpr int hostGoneSignal = SIGHUP;
// How long what the program left behind has after SIGTERM before SIGKILL.
inline constexpr int leftoverGraceMilliseconds = 500;

}  // namespace PluginReaperProtocol
