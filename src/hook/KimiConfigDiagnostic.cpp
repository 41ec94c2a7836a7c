/*
 * Reports the state of the Kimi configuration for the logs without changing it. snapshotForLog
 * reads the file through LeverConfigFile within the given time and hands its bytes to
 * defaultYoloValue, which works on a plain text and touches no file. Path and existence are
 * recorded before the read, so they stay in the snapshot when it fails.
 */
#include "hook/KimiConfigDiagnostic.h"

#include "base/FileContents.h"
#include "base/PathNames.h"
#include "base/TomlText.h"
#include "base/TomlTextBounds.h"
#include "hook/HookSupport.h"
#include "hook/LeverConfigFile.h"

namespace KimiConfigDiagnostic {

std::optional<std::string> defaultYoloValue(const std::string& text)
{
    if (TomlTextBounds::firstExcess(text))
        return std::nullopt;
    const TomlText doc = TomlText::parse(text);
    for (const int index : doc.topLevelSettings("default_yolo")) {
        const TomlText::Statement& s = doc.statements()[static_cast<std::size_t>(index)];
        const std::string& line = doc.lines()[static_cast<std::size_t>(s.firstLine)].text;
        // For "default_yolo = true  # note" the scan skips the blank after the equals sign and
        // stops at the next one, giving "true" without the comment.
        std::size_t begin = static_cast<std::size_t>(s.valueStart);
        while (begin < line.size() && TomlText::isSpace(line[begin]))
            ++begin;
        std::size_t end = begin;
        while (end < line.size() && !TomlText::isSpace(line[end]))
            ++end;
        if (end > begin)
            return HookSupport::leadingCharacters(line.substr(begin, end - begin), 32);
    }
    return std::nullopt;
}

HookJson snapshotForLog(LeverConfigFile::Clock::time_point until)
{
    const std::string path = PathNames::kimiConfig();
    HookJson snapshot{
        {"kimiConfigPath", path},
        {"kimiConfigExists", FileContents::exists(path)},
        {"hookApprovalPolicy", "dial_writes_default_yolo_on_PreToolUse_kimi_reload_to_apply_upstream_deny_only"},
    };
    const LeverConfigFile::Read config = LeverConfigFile::read(path, until);
    // On this early return the value key is absent, while a readable file without a value gets
    // null.
    if (config.status != LeverConfigFile::Read::Status::Ok)
        return snapshot;
    if (const std::optional<std::string> value = defaultYoloValue(config.bytes)) {
        snapshot["default_yolo_lineno_hint"] = "matched";
        snapshot["default_yolo_valueSnippet"] = *value;
    } else {
        snapshot["default_yolo_valueSnippet"] = nullptr;
    }
    return snapshot;
}

}  // namespace KimiConfigDiagnostic
