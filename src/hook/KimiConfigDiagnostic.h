#pragma once

#include "hook/HookJson.h"

#include <optional>
#include <string>

// What the Kimi hook records about ~/.kimi/config.toml: its path, whether it
// exists, and the value its top-level default_yolo setting reads.
namespace KimiConfigDiagnostic {

HookJson snapshotForLog();

// The first non-blank run after "=" of the first top-level default_yolo setting
// that has one, cut to 32 characters.
std::optional<std::string> defaultYoloValue(const std::string& text);

}  // namespace KimiConfigDiagnostic
