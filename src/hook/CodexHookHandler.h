#pragma once

#include "hook/HookDeadline.h"
#include "hook/HookLeverReading.h"
#include "hook/HookSession.h"

#include <cstdint>
#include <string>
#include <string_view>

// Codex's hooks: light states (the answer {}), permission requests (an allow
// decision only when the lever is automatic, else no decision so Codex's own
// approval policy applies) and the approval-policy sync at session start and at
// every permission request.
namespace CodexHookHandler {

// `agentEvent` is the hook command's event ("CodexStop", …), as the log names it.
void handleState(std::string_view agentEvent, std::uint8_t stateValue, HookSession::Activity activity,
                 const HookDeadline& deadline);
void handlePermissionRequest(const HookDeadline& deadline);

// The answer line of a permission request, line feed included.
std::string permissionAnswer(const HookLeverReading& lever);

}  // namespace CodexHookHandler
