#pragma once

// The daemon's exit status when its socket path is taken (served by another daemon of
// ours, or by someone else, or a file of someone else's): the service manager does not
// start it again and again, since only the one holding the path can end that.
namespace AgentExitStatus {

inline constexpr int socketTaken = 3;

}  // namespace AgentExitStatus
