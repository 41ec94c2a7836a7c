#pragma once

#include "hook/HookDeadline.h"
#include "hook/HookLeverReading.h"

#include <string>

// Claude Code's permission request: "allow" when the lever is automatic; otherwise
// no answer, so Claude Code asks in its own dialog ("ask" fails its schema). One
// record in "permission-request.log".
namespace ClaudeHookHandler {

// The whole hook call: reads the event body from standard input, asks the daemon,
// answers on standard output, explains a non-automatic answer on standard error
// and logs, all by the call's deadline.
void handlePermissionRequest(const HookDeadline& deadline);

// The answer line for a lever reading, line feed included; empty when there is none.
std::string answer(const HookLeverReading& lever);

}  // namespace ClaudeHookHandler
