/*
 * Gathers what a Cursor permission log line needs for diagnosis. build asks the two lever syncs
 * for their snapshots, takes the listed members from the event body and the related variables from
 * the environment, and uses the command preview to find a project's CLI file. The body filter used
 * while reading input and the later lookup share one key list. Nothing is kept between calls, so a
 * record depends on its arguments and on the files as they stand at that moment.
 */
#include "hook/CursorHookDebug.h"

#include "base/FileContents.h"
#include "hook/CursorCliLeverSync.h"
#include "hook/CursorPermissionsJsonLeverSync.h"
#include "hook/HookRedaction.h"
#include "hook/HookSupport.h"
#include "hook/Utf8Text.h"

#include <algorithm>
#include <iterator>

extern char** environ;

namespace {

// isStdinMember lets these keys through while the input is read, and stdinDebugFields looks up the
// same names afterwards. A key added here therefore reaches both steps at once.
const char* const kStdinKeys[] = {
    "cursorVersion",  "cursor_version", "appVersion",       "app_version",       "version",       "workspacePath",
    "workspace_path", "workspaceFolders", "workspace_folders", "workspaceRoot", "cwd",           "root",
    "shell",          "shell_type",     "sessionId",        "conversation_id",
};

constexpr int kMaxStdinField = 220;
constexpr int kMaxEnvValue = 200;
constexpr std::size_t kMaxEnvEntries = 32;
constexpr std::size_t kMaxListElements = 12;

// Without the blanks (tabs and space separators) at both ends; line ends stay.
std::string trimmedBlanks(const std::string& text) { return Utf8Text::trimmed(text, Utf8Text::isBlank); }

std::string beforeFirst(const std::string& text, const char* separator)
{
    const std::size_t at = text.find(separator);
    return at == std::string::npos ? text : text.substr(0, at);
}

}  // namespace

namespace CursorHookDebug {

Environment processEnvironment()
{
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so "A=b=c" becomes A with the value "b=c". An entry
        // without a name is skipped, and emplace keeps the first value when a name occurs twice.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos && equals > 0)
            environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return environment;
}

HookJson build(const HookStandardInput& input, const std::optional<std::string>& commandPreview,
               const Environment& environment)
{
    HookJson record{
        {"userCliConfig", CursorCliLeverSync::diagnosticSnapshotForLog()},
        {"userPermissionsJson", CursorPermissionsJsonLeverSync::diagnosticSnapshotForLog()},
        {"note", "IDE「Not in allowlist」用 ~/.cursor/permissions.json 的 terminalAllowlist，"
                 "与 userCliConfig（cli-config=CLI）分离；见 https://cursor.com/docs/cli/reference/permissions"},
        {"stdinFields", stdinDebugFields(input)},
        {"processEnvCursorVscode", relatedEnvForLog(environment)},
    };
    const std::optional<std::string> path = inferredCdPath(commandPreview);
    if (!path)
        return record;
    // Joined as path components: one slash between, nothing resolved.
    std::string projectCli = *path;
    // Trailing slashes go, except a lone root: "/work/app//" leads to "/work/app/.cursor/cli.json"
    // and "/" to "/.cursor/cli.json". An empty path, as from cd "", gives the relative
    // ".cursor/cli.json".
    while (projectCli.ends_with('/') && projectCli.size() > 1)
        projectCli.pop_back();
    projectCli += projectCli.ends_with('/') || projectCli.empty() ? ".cursor/cli.json" : "/.cursor/cli.json";
    record["inferredCdPath"] = *path;
    record["projectCliJsonPath"] = projectCli;
    record["projectCliJsonExists"] = FileContents::exists(projectCli);
    return record;
}

bool isStdinMember(std::string_view key)
{
    return std::any_of(std::begin(kStdinKeys), std::end(kStdinKeys), [key](const char* k) { return key == k; });
}

HookJson stdinDebugFields(const HookStandardInput& input)
{
    // A body that gave no members is reported differently from one that parsed but holds none of
    // the listed keys, so the log tells the two cases apart.
    if (!input.members())
        return {{"parse", "empty_or_invalid_json"}};
    const HookJson& body = *input.members();
    HookJson fields = HookJson::object();
    for (const char* key : kStdinKeys) {
        if (const auto it = body.find(key); it != body.end())
            fields[key] = stringifyDebugValue(*it, kMaxStdinField);
    }
    if (fields.empty())
        return {{"note", "no_whitelisted_keys_in_stdin"}};
    return fields;
}

HookJson relatedEnvForLog(const Environment& environment)
{
    HookJson kept = HookJson::object();
    for (const auto& [name, value] : environment) {
        // The upper-case form serves the CURSOR and VSCODE_ tests; TERM is compared as written,
        // and the variable is logged under its original name.
        const std::string upper = Utf8Text::asciiUpper(name);
        if (upper.find("CURSOR") == std::string::npos && !upper.starts_with("VSCODE_") && name != "TERM")
            continue;
        // Redaction comes before the cut so that it judges the whole value, not a shortened one.
        kept[name] = HookSupport::leadingCharacters(HookRedaction::environmentValue(name, value), kMaxEnvValue);
        if (kept.size() == kMaxEnvEntries)
            break;
    }
    return kept;
}

// Works on the text alone, without a shell's expansions. For "cd /work/app && make; ls" the text
// after "cd " is cut at " && ", which leaves "/work/app".
std::optional<std::string> inferredCdPath(const std::optional<std::string>& command)
{
    if (!command)
        return std::nullopt;
    // Trimming first means that a command of just "cd" and blanks fails the prefix test below and
    // gives no path.
    const std::string text = Utf8Text::trimmed(*command);
    if (!text.starts_with("cd "))
        return std::nullopt;
    std::string rest = trimmedBlanks(text.substr(3));
    rest = beforeFirst(rest, " && ");
    rest = beforeFirst(rest, ";");
    rest = beforeFirst(rest, "|");
    rest = trimmedBlanks(rest);
    if (rest.starts_with('"')) {
        const std::size_t closing = rest.find('"', 1);
        if (closing != std::string::npos)
            return rest.substr(1, closing - 1);
    }
    if (rest.empty())
        return std::nullopt;
    // next moves pos past one whole character, so start is remembered to cut in front of the space
    // found. "/work/app -x" gives "/work/app".
    for (std::size_t pos = 0; pos < rest.size();) {
        const std::size_t start = pos;
        if (Utf8Text::isSpace(Utf8Text::next(rest, pos)))
            return rest.substr(0, start);
    }
    return rest;
}

std::string stringifyDebugValue(const HookJson& value, int maxLength)
{
    if (value.is_string())
        return HookSupport::leadingCharacters(value.get<std::string>(), maxLength);
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    if (value.is_number())
        return HookJsonText::compact(value);
    // An empty array passes this test as well and becomes an empty string, while one element that
    // is not a string sends the whole array to the compact JSON below.
    if (value.is_array() && std::all_of(value.begin(), value.end(), [](const HookJson& v) { return v.is_string(); })) {
        std::string joined;
        // Elements past the limit are dropped without a sign of it, and the joined text is then
        // cut to maxLength: ["/a", "/b"] becomes "/a, /b".
        for (std::size_t i = 0; i < std::min(value.size(), kMaxListElements); ++i) {
            if (i > 0)
                joined += ", ";
            joined += value[i].get<std::string>();
        }
        return HookSupport::leadingCharacters(joined, maxLength);
    }
    return HookSupport::leadingCharacters(HookJsonText::compact(value), maxLength);
}

}  // namespace CursorHookDebug
