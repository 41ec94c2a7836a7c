#pragma once

#include "agent/HookLeverReading.h"

#include <QByteArray>
#include <QString>

// Cursor's tool hooks: "allow" when the lever is automatic, "deny" otherwise. The
// same call relaxes Cursor's two permission files while the lever is automatic and
// restores them once it is known to be manual; one record in "permission-request.log".
namespace CursorHookHandler {

void handleToolPermission(const QString& hookEvent);

// {"permission":"allow"} or {"permission":"deny"}, line feed included.
QByteArray answer(const HookLeverReading& lever);

}  // namespace CursorHookHandler
