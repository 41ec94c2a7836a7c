#pragma once

#include "hook/HookLeverReading.h"

#include <string>

// Claude Code's permission request: "allow" when the lever is automatic, "ask"
// otherwise; one record in "permission-request.log".
namespace ClaudeHookHandler {

// The whole hook call: reads the event body from standard input, asks the daemon,
// answers on standard output, explains a non-automatic answer on standard error
// and logs.
void handlePermissionRequest();

// The answer line for a lever reading, line feed included.
std::string answer(const HookLeverReading& lever);

}  // namespace ClaudeHookHandler
