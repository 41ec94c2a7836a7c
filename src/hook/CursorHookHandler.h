#pragma once

#include "hook/HookDeadline.h"
#include "hook/HookLeverReading.h"

#include <string>

// Cursor's tool hooks: "allow" when the lever is automatic, "deny" otherwise. The
// same call relaxes Cursor's two permission files while the lever is automatic and
// restores them once it is known to be manual; one record in "permission-request.log".
namespace CursorHookHandler {

void handleToolPermission(const std::string& hookEvent, const HookDeadline& deadline);

// {"permission":"allow"} or {"permission":"deny"}, line feed included.
std::string answer(const HookLeverReading& lever);

}  // namespace CursorHookHandler
