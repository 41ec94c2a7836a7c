#pragma once

#include "hook/HookDeadline.h"
#include "hook/HookJson.h"

#include <optional>

// Kimi CLI's pre-tool hook: never answers (Kimi only acts on a deny), but sets
// default_yolo in ~/.kimi/config.toml from the lever, explains each step on
// standard error and in the Kimi debug log, and logs the request.
namespace KimiHookHandler {

void handlePreToolPermission(const HookDeadline& deadline);

// The daemon reply as the debug log shows it.
HookJson kimiReplyPreview(const std::optional<HookJson>& reply);

}  // namespace KimiHookHandler
