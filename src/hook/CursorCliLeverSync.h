#pragma once

#include "hook/CursorLeverSync.h"

#include <string>
#include <vector>

// The lever sync of Cursor's CLI configuration, ~/.cursor/cli-config.json: relaxed,
// it holds the allow rules below and the approval mode "auto".
namespace CursorCliLeverSync {

// "Shell(*)" ... "Mcp(*:*)", in the order they are appended.
const std::vector<std::string>& relaxedAllow();

// The sync of the file in the current home folder.
CursorLeverSync sync();

void merge(HookJson& root);
void applyRelaxed(ExclusiveLock::Clock::time_point lockBy);
void restoreIfNeeded(ExclusiveLock::Clock::time_point lockBy);
// The file, its snapshot and marker, and the permission rules, for the debug record.
HookJson diagnosticSnapshotForLog();

}  // namespace CursorCliLeverSync
