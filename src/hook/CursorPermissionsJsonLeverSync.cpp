/*
 * Supplies the rules and names for Cursor's permissions file and leaves the file handling to
 * CursorLeverSync. sync builds a fresh object for each call, with merge as its callback; relaxing,
 * restoring and the diagnostic reading all go through it, so they agree on the target, snapshot
 * and marker.
 */
#include "hook/CursorPermissionsJsonLeverSync.h"

#include "base/PathNames.h"

#include <algorithm>

namespace CursorPermissionsJsonLeverSync {

const std::vector<std::string>& relaxedTerminalPrefixes()
{
    static const std::vector<std::string> prefixes{
        "cd",    "swift", "swift build", "xcodebuild", "git",  "npm",     "yarn",   "pnpm", "bun",  "deno", "node",
        "make",  "cargo", "go",          "python3",    "python", "ruby", "bash", "zsh",  "sh",   "curl", "ls",
    };
    return prefixes;
}

void merge(HookJson& root)
{
    // A missing list reads as null and counts as empty. Strings already there stay in front,
    // elements that are not strings are dropped, and the root's other keys are untouched.
    root["terminalAllowlist"] = CursorLeverSync::withEntries(
        CursorLeverSync::stringArray(root.value("terminalAllowlist", HookJson())), relaxedTerminalPrefixes());
}

CursorLeverSync sync()
{
    return CursorLeverSync::inCursorFolder("CursorPermissionsJsonLeverSync", PathNames::cursorPermissions(),
                                           ".qivlet_had_no_permissions_json", "permissions.json", {}, merge);
}

void applyRelaxed(ExclusiveLock::Clock::time_point lockBy) { sync().applyRelaxed(lockBy); }

void restoreIfNeeded(ExclusiveLock::Clock::time_point lockBy) { sync().restoreIfNeeded(lockBy); }

HookJson diagnosticSnapshotForLog()
{
    const CursorLeverSync s = sync();
    const CursorLeverSync::Reading reading = s.read();
    HookJson record = s.diagnosticRecord(reading, {"permissionsJsonPath", "permissionsJsonExists", "hadNoPriorMarkerExists"});
    // Without a readable object the allowlist keys are left out, so the log does not show an
    // unreadable file as an empty list.
    if (!reading.root)
        return record;
    const std::vector<std::string> list = CursorLeverSync::stringArray(reading.root->value("terminalAllowlist", HookJson()));
    // The prefix carries its separator so that longer command names do not count: "swift build"
    // matches "swift ", but "swiftlint" does not.
    const auto hasEntry = [&](const std::string& exact, const std::string& prefix) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& entry) { return entry == exact || entry.starts_with(prefix); });
    };
    record["terminalAllowlistCount"] = list.size();
    record["terminalAllowlistHasPrefix_cd"] = hasEntry("cd", "cd:");
    record["terminalAllowlistHasPrefix_swift"] = hasEntry("swift", "swift ");
    record["mcpAllowlistDefined"] = reading.root->contains("mcpAllowlist");
    return record;
}

}  // namespace CursorPermissionsJsonLeverSync
