#pragma once

// The plug-in the reaper journey finds in the plug-in folder, for the journey and for
// the road's test, which places it there and checks the machine after: it runs the
// echo helper, after leaving behind a helper in a session of its own (a shell with
// two sleeps), each run adding that session's id to the file the variable names.
// With `killedVariable` set the journey ends waiting for the test to kill the
// program, after a line that names the plug-in's reaper ("its reaper <pid>").
namespace DetachingPlugin {

inline constexpr const char* id = "dev.qivlet.road.detaching";
inline constexpr const char* method = "echo/say";
// The folder under the plug-in root.
inline constexpr const char* folder = "detaching";
inline constexpr const char* sessionsVariable = "QIVLET_JOURNEY_HELPER_SESSIONS";
inline constexpr const char* killedVariable = "QIVLET_JOURNEY_PROGRAM_KILLED";
inline constexpr const char* waitsText = "waits to be killed, its reaper ";

}  // namespace DetachingPlugin
