#pragma once

#include "foundation/ProcessRunner.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

class Scheduler;

// Quits the application and starts it again, so that its permission checks read
// what was just changed in the desktop's settings. A detached shell waits until
// this process has gone (so the new copy's single-instance claim never meets the
// dying one), at most 10 s, then runs the program by its path; meanwhile every
// window closes and the application's two-phase quit runs, with a forced exit as
// its backstop.
namespace PermissionRelaunch {

// $1 the process to wait for, $2 the program to run then. No path enters the text.
inline constexpr const char* kScript =
    "i=0; while kill -0 \"$1\" 2>/dev/null && [ \"$i\" -lt 100 ]; do sleep 0.1; i=$((i+1)); done; exec \"$2\"";

// The plug-ins' stop limit of the two-phase quit, and a second more.
extern const std::chrono::milliseconds kForcedExitDelay;

struct Services {
    ProcessRunner& runner;
    Scheduler& scheduler;
    qint64 processId;
    QString programPath;
    std::function<void()> closeWindows;
    std::function<void()> terminate;
    std::function<void()> exitNow;

    // The system's runner and scheduler, this process and its executable, every
    // top-level window, AppDelegate::terminate() and an immediate exit with status 0.
    static Services standard();
};

// "/bin/sh" with "-c", kScript, "sh", the process id and the program's path.
ProcessRunner::Request request(qint64 processId, const QString& programPath);

// Starts the shell (a failed start is ignored: the application still quits),
// closes every window, asks the application to quit and schedules the forced exit.
void run(const Services& services);

}  // namespace PermissionRelaunch

// PermissionRelaunch::run() on the standard services.
void relaunchApplicationForPermissionRefresh();
