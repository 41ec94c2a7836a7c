#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The machine's processes as /proc tells them, for what ends a plug-in's processes:
// qivlet-plugin-reaper (its own descendants) and the plug-in client (what a run left
// behind when its reaper could not end it). Free of Qt, for the reaper.
namespace PluginProcessTable {

struct Process {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
    char state = '?';
    unsigned long long startTime = 0;  // clock ticks after boot
    bool ended() const { return state == 'Z' || state == 'X'; }
};

// One process; nothing when it is gone.
std::optional<Process> read(pid_t pid);
// Every process there is now.
std::vector<Process> all();

// Every living descendant of `root` in `processes`, parents before their children.
std::vector<pid_t> descendantsOf(const std::vector<Process>& processes, pid_t root);

// Whether the environment the process started with holds `entry` ("NAME=value");
// false when it cannot be read.
bool environmentHolds(pid_t pid, const std::string& entry);

// One run of a plug-in as its processes show it: each inherits `mark` ("NAME=value",
// unique to the run) in its environment and starts no earlier than the run, and the
// plug-in leads the process group `group` unless it left it.
struct Run {
    std::string mark;
    pid_t group = 0;
    unsigned long long startTime = 0;
};
// The living processes of this user that belong to `run`: those that carry its mark,
// the members of its group, and what they started or lead (their descendants, the
// members of a group or session one of them leads), also once they left for a
// session of their own; `except` is never one of them.
std::vector<pid_t> processesOf(const Run& run, pid_t except);

// "pid (name), pid (name)".
std::string describe(const std::vector<pid_t>& pids);

}  // namespace PluginProcessTable
