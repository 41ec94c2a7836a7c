#pragma once

#include "hook/HookDeadline.h"
#include "hook/HookLeverReading.h"

#include <cstdint>
#include <string>

// Codex's hooks: light states (the answer {}), permission requests (an allow
// decision only when the lever is automatic, else no decision so Codex's own
// approval policy applies) and the approval-policy sync at session start and at
// every permission request.
namespace CodexHookHandler {

void handleState(std::uint8_t stateValue, const HookDeadline& deadline);
void handlePermissionRequest(const HookDeadline& deadline);

// The answer line of a permission request, line feed included.
std::string permissionAnswer(const HookLeverReading& lever);
// "CodexSessionStart", ... or "CodexState<n>".
std::string agentEventName(std::uint8_t stateValue);

}  // namespace CodexHookHandler
