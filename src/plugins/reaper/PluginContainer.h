#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What holds a plug-in's processes for qivlet-plugin-reaper, so that they end as
// one when the reaper ends, however it ends. The best the system offers, in this
// order:
//
//  - a PID namespace of the reaper's: a process of its own is the namespace's
//    first process, and when it ends (it dies with the reaper) the kernel kills
//    every process in it;
//  - the same inside a user namespace, where a user without privileges may make
//    one (the user mapped to itself, so files are the user's as before);
//  - a scope of the user's service manager that holds the plug-in's processes
//    and is stopped when a second scope, holding a process that dies with the
//    reaper, empties;
//  - none: the reaper's own sweep, and the host's marks, alone.
//
// The network, files and the machine's /proc stay as they were; in a namespace
// the plug-in's own process ids are the namespace's (it is process 2).
namespace PluginContainer {

enum class Kind { PidNamespace, UserNamespace, ServiceScope, None };

// "pid", "user", "scope", "none".
const char* nameOf(Kind kind);
std::optional<Kind> named(const std::string& name);

struct Entered {
    Kind kind = Kind::None;
    // Why the kinds above it could not be had, for the log; empty when the first tried was.
    std::string fallback;
    // What went wrong with the kind entered, that leaves it working.
    std::string problem;
};

// Makes the processes this one starts from now on members of a new PID namespace
// (the first of them its first process), trying the namespace kinds from `first`
// on; None when neither can be had (the reason in `fallback`).
Entered enterNamespace(Kind first);

// Starts the namespace's first process: it holds nothing of the reaper's, reaps
// what is handed to it and ends only with the reaper. Returns its process id (as
// the reaper sees it), or -1 with errno set.
pid_t startFirstProcess();

// The service manager's scopes of one run: the plug-in's, which the manager stops
// (its processes get SIGTERM, SIGKILL half a second later) once the holder's is
// empty, and the holder's, whose one process dies with the reaper.
struct Scopes {
    std::string plugin;
    std::string holder;
    pid_t holderProcess = 0;
};

// Whether the user's service manager listens: its private socket in the runtime
// folder ($XDG_RUNTIME_DIR, else /run/user/<uid>).
bool serviceManagerListens();
// Starts the holder in a scope of its own through systemd-run; `reaper` is this
// program's file, `label` goes into the units' names. Nothing when the manager
// made no scope (why in `problem`).
std::optional<Scopes> startScopes(const std::string& reaper, const std::string& label, std::string* problem);
// Runs `command` in the plug-in's scope, bound to the holder's, through systemd-run;
// returns only when that cannot be run, errno set.
void execInPluginScope(const Scopes& scopes, char** command);
// The holder's part once its scope is made (qivlet-plugin-reaper --hold <fd>):
// says so on `readyFd` and waits to die with the reaper.
[[noreturn]] void hold(int readyFd);

}  // namespace PluginContainer
