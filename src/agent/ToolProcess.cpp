/*
 * Climbs from a hook's process through its parents, reading each one afresh, to the first whose
 * name is not in the launcher table; runs() matches a process's name against a tool's. No state is
 * kept between calls.
 */
#include "agent/ToolProcess.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr QByteArrayView kLaunchers[] = {
    "sh",    "dash", "bash",   "zsh",    "ksh",     "mksh", "fish",   "csh",   "tcsh",
    "ash",   "env",  "nice",   "nohup",  "timeout", "stdbuf", "setsid", "ionice", "busybox",
};

// A tool's process name begins so.
constexpr struct {
    const char* tool;
    QByteArrayView name;
} kToolNames[] = {{"claude", "claude"}, {"codex", "codex"}, {"cursor", "cursor"}, {"kimi", "kimi"}};

}  // namespace

bool ToolProcess::isLauncher(QByteArrayView name)
{
    return std::find(std::begin(kLaunchers), std::end(kLaunchers), name) != std::end(kLaunchers);
}

std::optional<ProcessStat> ToolProcess::behind(pid_t peer)
{
    const std::optional<ProcessStat> hook = ProcessStat::read(peer);
    if (!hook)
        return std::nullopt;
    pid_t next = hook->parent;
    // Stops at a parent of 1 or 0. At most eight parents are read: if all eight are launchers, the
    // answer is none.
    for (int depth = 0; depth < kMaxDepth && next > 1; ++depth) {
        std::optional<ProcessStat> process = ProcessStat::read(next);
        if (!process)
            return std::nullopt;
        if (!isLauncher(process->name))
            return process;
        next = process->parent;
    }
    return std::nullopt;
}

bool ToolProcess::runs(const ProcessStat& process, const QString& tool)
{
    // The tool must match whole, the process name only by its start: "cursor-x" passes for
    // "cursor", not for "codex".
    return std::any_of(std::begin(kToolNames), std::end(kToolNames), [&](const auto& known) {
        return tool == QLatin1String(known.tool) && process.name.startsWith(known.name);
    });
}
