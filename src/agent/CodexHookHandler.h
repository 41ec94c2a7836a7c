#pragma once

#include "agent/HookLeverReading.h"

#include <QByteArray>
#include <QString>

// Codex's hooks: light states (the answer {}), permission requests (an allow
// decision only when the lever is automatic, else no decision so Codex's own
// approval policy applies) and the approval-policy sync at session start and at
// every permission request.
namespace CodexHookHandler {

void handleState(quint8 stateValue);
void handlePermissionRequest();

// The answer line of a permission request, line feed included.
QByteArray permissionAnswer(const HookLeverReading& lever);
// "CodexSessionStart", ... or "CodexState<n>".
QString agentEventName(quint8 stateValue);

}  // namespace CodexHookHandler
