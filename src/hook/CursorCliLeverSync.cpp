/*
 * Merges a broad allow list and the automatic approval mode into Cursor's CLI config, and
 * describes that config for the log. The sync() function builds a CursorLeverSync bound to the
 * config's path, a marker name and merge(); applying, restoring and the snapshot each go through a
 * fresh one. Here merge() works on the JSON alone, while file access and the lock deadline are
 * left to CursorLeverSync.
 */
#include "hook/CursorCliLeverSync.h"

#include "base/PathNames.h"
#include "hook/HookSupport.h"

#include <algorithm>

namespace {

HookJson memberOrNull(const HookJson& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? HookJson(nullptr) : *it;
}

bool anyStartsWithAndHasStar(const std::vector<std::string>& list, const std::string& prefix)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        return entry.starts_with(prefix) && entry.find('*') != std::string::npos;
    });
}

}  // namespace

namespace CursorCliLeverSync {

const std::vector<std::string>& relaxedAllow()
{
    static const std::vector<std::string> rules{
        "Shell(*)", "Shell(cd)", "Shell(swift)", "Shell(bash)", "Shell(zsh)",
        "Shell(sh)", "Read(**/*)", "Write(**/*)", "WebFetch(*)", "Mcp(*:*)",
    };
    return rules;
}

// `version` and `deny` are filled in only when missing, so a user's deny list stays as it is,
// while `approvalMode` is overwritten whatever it held.
void merge(HookJson& root)
{
    if (!root.contains("version"))
        root["version"] = 1;
    // A `permissions` that is not an object, such as a string, is replaced by a fresh one. The
    // work is done on a copy, so nothing takes effect until it is assigned back below.
    HookJson permissions = root.contains("permissions") && root["permissions"].is_object() ? root["permissions"] : HookJson::object();
    const std::vector<std::string> allow = CursorLeverSync::withEntries(
        CursorLeverSync::stringArray(permissions.value("allow", HookJson())), relaxedAllow());
    permissions["allow"] = allow;
    if (!permissions.contains("deny"))
        permissions["deny"] = HookJson::array();
    root["permissions"] = permissions;
    root["approvalMode"] = "auto";
}

CursorLeverSync sync()
{
    return CursorLeverSync::inCursorFolder("CursorCliLeverSync", PathNames::cursorCliConfig(), ".qivlet_had_no_cli_config",
                                           "cli-config", "（仍返回 hook 的 permission）", merge);
}

void applyRelaxed(ExclusiveLock::Clock::time_point lockBy) { sync().applyRelaxed(lockBy); }

void restoreIfNeeded(ExclusiveLock::Clock::time_point lockBy) { sync().restoreIfNeeded(lockBy); }

HookJson diagnosticSnapshotForLog()
{
    const CursorLeverSync s = sync();
    const CursorLeverSync::Reading reading = s.read();
    HookJson record = s.diagnosticRecord(reading, {"userCliConfigPath", "userCliConfigExists", "hadNoPriorCliMarkerExists"});
    // Without a parsed root the record ends here, holding only what diagnosticRecord() gave it.
    if (!reading.root)
        return record;
    const HookJson& root = *reading.root;
    record["cliConfigVersion"] = memberOrNull(root, "version");
    record["approvalMode"] = memberOrNull(root, "approvalMode");
    // A string is logged bare and any other value as compact JSON, cut to 400 so a large setting
    // can't swell the log.
    if (const auto sandbox = root.find("sandbox"); sandbox != root.end()) {
        const std::string text = sandbox->is_string() ? sandbox->get<std::string>() : HookJsonText::compact(*sandbox);
        record["cliConfigSandboxPreview"] = HookSupport::leadingCharacters(text, 400);
    }
    // Without a `permissions` object these members are left out, which keeps "no permissions"
    // distinct from a count of 0.
    if (const auto permissions = root.find("permissions"); permissions != root.end() && permissions->is_object()) {
        const std::vector<std::string> allow = CursorLeverSync::stringArray(permissions->value("allow", HookJson()));
        const std::vector<std::string> deny = CursorLeverSync::stringArray(permissions->value("deny", HookJson()));
        record["permissionsAllowCount"] = allow.size();
        record["permissionsDenyCount"] = deny.size();
        record["permissionsHasShellStar"] = std::find(allow.begin(), allow.end(), "Shell(*)") != allow.end();
        record["permissionsAllowHasReadStar"] = anyStartsWithAndHasStar(allow, "Read(");
        record["permissionsAllowHasWriteStar"] = anyStartsWithAndHasStar(allow, "Write(");
    }
    return record;
}

}  // namespace CursorCliLeverSync
