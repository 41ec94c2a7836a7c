#pragma once

#include "studio/QivletStudioDraft.h"

// Brings a configuration stored by an earlier version up to date. Four passes in
// order: mode 0's old key labels, retired voice presets, the exchanged defaults of
// modes 0 and 1, and the per-mode rules. A rule changes only the fields it names;
// everything it does not name stays as stored. Runs on every load.
namespace QivletStudioMigration {

QivletStudioDraft migratedDraft(QivletStudioDraft draft);

// Mode 0's reject key that still plays the earlier default macro (Down, Down,
// Enter, which now approves in Claude Code's dialog) becomes bare Escape, keeping
// its description. Only for the configuration, never for the record of what the
// keyboard last got: the keyboard still plays the old macro until the next write,
// so the studio shows the key as not yet written.
QivletStudioDraft withEscapeClaudeReject(QivletStudioDraft draft);

}  // namespace QivletStudioMigration
