#pragma once

#include "hook/HookJson.h"
#include "hook/HookStandardInput.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The "cursorDebug" record of a Cursor permission log line: how the two permission
// files stand, whitelisted fields of the event body, the Cursor-related environment
// and, for a command that starts with cd, whether that project has its own CLI
// configuration. Reads only.
namespace CursorHookDebug {

using Environment = std::map<std::string, std::string>;

// The process's environment.
Environment processEnvironment();

HookJson build(const HookStandardInput& input, const std::optional<std::string>& commandPreview,
               const Environment& environment = processEnvironment());

// One of the 16 whitelisted keys of the event body.
bool isStdinMember(std::string_view key);
// The whitelisted members of the event body, each value as text of at most 220 characters.
HookJson stdinDebugFields(const HookStandardInput& input);

// Variables whose name holds CURSOR (any case) or begins with VSCODE_, and TERM;
// at most 32 in name order, each value redacted and cut to 200 characters.
HookJson relatedEnvForLog(const Environment& environment);

// The folder of a leading "cd <path>" (a double-quoted path may hold blanks).
std::optional<std::string> inferredCdPath(const std::optional<std::string>& command);

// A JSON value as short text: strings cut, numbers as written, lists of strings
// joined (first 12), anything else as compact JSON; cuts in user-perceived characters.
std::string stringifyDebugValue(const HookJson& value, int maxLength);

}  // namespace CursorHookDebug
