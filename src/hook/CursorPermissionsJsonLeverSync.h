#pragma once

#include "hook/CursorLeverSync.h"

#include <string>
#include <vector>

// The lever sync of Cursor's permissions file, ~/.cursor/permissions.json: relaxed,
// its "terminalAllowlist" holds the command prefixes below.
namespace CursorPermissionsJsonLeverSync {

// "cd" ... "ls", in the order they are appended.
const std::vector<std::string>& relaxedTerminalPrefixes();

// The sync of the file in the current home folder.
CursorLeverSync sync();

void merge(HookJson& root);
void applyRelaxed(ExclusiveLock::Clock::time_point lockBy);
void restoreIfNeeded(ExclusiveLock::Clock::time_point lockBy);
// The file, its snapshot and marker, and the allowlist, for the debug record.
HookJson diagnosticSnapshotForLog();

}  // namespace CursorPermissionsJsonLeverSync
