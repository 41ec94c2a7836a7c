#pragma once

#include "agent/ProcessStat.h"

#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

#include <optional>

// The process that ran a hook, found from the hook's connection: the peer (the hook
// command) and up through its parents, past the shells and launchers between (sh,
// bash, zsh, env, timeout …), to the first that is none of those. Whether that is the
// tool the hook speaks for is told by its name: Claude Code runs as "claude" (its
// native build; a Node build names itself so too), Codex's hooks are run by its native
// "codex" (under the npm package's Node launcher), Cursor's by "cursor…", Kimi CLI's by
// "kimi". Anything else (a script of the user's that runs the hook, a process of
// another kind) is not taken for the tool.
class ToolProcess {
public:
    // How many parents are looked through at most.
    static constexpr int kMaxDepth = 8;

    // The first process above `peer` that is no shell or launcher; none when there is
    // none below the system's first process, or /proc does not tell.
    static std::optional<ProcessStat> behind(pid_t peer);
    // Whether a process of that name only runs another (a shell, env, nice …).
    static bool isLauncher(QByteArrayView name);
    // Whether `process` is the tool named `tool` ("claude", "codex", "cursor", "kimi").
    static bool runs(const ProcessStat& process, const QString& tool);
};
