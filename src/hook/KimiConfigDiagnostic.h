#pragma once

#include "hook/HookJson.h"
#include "hook/LeverConfigFile.h"

#include <optional>
#include <string>

// What the Kimi hook records about ~/.kimi/config.toml: its path, whether it
// exists, and the value its top-level default_yolo setting reads.
namespace KimiConfigDiagnostic {

// The file is read by `until` (the hook's time), or its value is not told.
HookJson snapshotForLog(LeverConfigFile::Clock::time_point until = LeverConfigFile::Clock::time_point::max());

// The first non-blank run after "=" of the first top-level default_yolo setting
// that has one, cut to 32 characters; nothing for a text past what the line
// reading takes (TomlTextBounds).
std::optional<std::string> defaultYoloValue(const std::string& text);

}  // namespace KimiConfigDiagnostic
