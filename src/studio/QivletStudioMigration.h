#pragma once

#include "studio/QivletStudioDraft.h"

// Brings a configuration stored by an earlier version up to date. Four passes in
// order: mode 0's old key labels, retired voice presets, the exchanged defaults of
// modes 0 and 1, and the per-mode rules. A rule changes only the fields it names;
// everything it does not name stays as stored. Runs on every load.
namespace QivletStudioMigration {

QivletStudioDraft migratedDraft(QivletStudioDraft draft);

}  // namespace QivletStudioMigration
