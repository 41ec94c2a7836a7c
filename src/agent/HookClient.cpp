/*
 * Turns the name of one hook event into one action. The name is looked up in a fixed table whose
 * entry gives a kind and, for the state kinds, a number. The kind then decides whether that number
 * goes straight to the daemon or a tool's own handler takes over. Several tools share the table,
 * and like events of different tools carry the same state number. The result is 0 on each path, so
 * the caller cannot tell an unknown event or an unanswered request from success by it.
 */
#include "agent/HookClient.h"

#include "agent/ClaudeHookHandler.h"
#include "agent/CodexHookHandler.h"
#include "agent/CursorHookHandler.h"
#include "agent/HookSupport.h"
#include "agent/KimiHookHandler.h"

#include <QHash>

#include <csignal>

namespace HookClient {

namespace {

using Kind = EventRoute::Kind;

// Keys match by exact letter case, which keeps the tools apart: PreToolUse only reports state 3,
// while preToolUse goes to the Cursor permission handler. The 0 beside the permission kinds is not
// read by run().
const QHash<QString, EventRoute>& eventMap()
{
    static const QHash<QString, EventRoute> map{
        // Claude Code
        {QStringLiteral("Notification"), {Kind::SharedState, 0}},
        {QStringLiteral("PermissionRequest"), {Kind::ClaudePermissionRequest, 0}},
        {QStringLiteral("PostToolUse"), {Kind::SharedState, 2}},
        {QStringLiteral("PreToolUse"), {Kind::SharedState, 3}},
        {QStringLiteral("SessionStart"), {Kind::SharedState, 4}},
        {QStringLiteral("Stop"), {Kind::SharedState, 5}},
        {QStringLiteral("SubagentStop"), {Kind::SharedState, 5}},
        {QStringLiteral("TaskCompleted"), {Kind::SharedState, 6}},
        {QStringLiteral("UserPromptSubmit"), {Kind::SharedState, 7}},
        {QStringLiteral("SessionEnd"), {Kind::SharedState, 8}},
        {QStringLiteral("PreCompact"), {Kind::SharedState, 0}},
        // Cursor
        {QStringLiteral("sessionStart"), {Kind::SharedState, 4}},
        {QStringLiteral("sessionEnd"), {Kind::SharedState, 8}},
        {QStringLiteral("postToolUse"), {Kind::SharedState, 2}},
        {QStringLiteral("stop"), {Kind::SharedState, 5}},
        {QStringLiteral("preToolUse"), {Kind::CursorToolPermission, 0}},
        {QStringLiteral("beforeShellExecution"), {Kind::CursorToolPermission, 0}},
        {QStringLiteral("beforeMCPExecution"), {Kind::CursorToolPermission, 0}},
        // Codex
        {QStringLiteral("CodexSessionStart"), {Kind::CodexState, 4}},
        {QStringLiteral("CodexPostToolUse"), {Kind::CodexState, 2}},
        {QStringLiteral("CodexPreToolUse"), {Kind::CodexState, 3}},
        {QStringLiteral("CodexUserPromptSubmit"), {Kind::CodexState, 7}},
        {QStringLiteral("CodexStop"), {Kind::CodexState, 5}},
        {QStringLiteral("CodexPermissionRequest"), {Kind::CodexPermissionRequest, 0}},
        // Kimi CLI
        {QStringLiteral("KimiNotification"), {Kind::SharedState, 0}},
        {QStringLiteral("KimiSessionStart"), {Kind::SharedState, 4}},
        {QStringLiteral("KimiSessionEnd"), {Kind::SharedState, 8}},
        {QStringLiteral("KimiPreToolUse"), {Kind::KimiPreToolPermission, 0}},
        {QStringLiteral("KimiPostToolUse"), {Kind::SharedState, 2}},
        {QStringLiteral("KimiUserPromptSubmit"), {Kind::SharedState, 7}},
        {QStringLiteral("KimiStop"), {Kind::SharedState, 5}},
    };
    return map;
}

}  // namespace

std::optional<EventRoute> routeFor(const QString& event)
{
    const auto& map = eventMap();
    const auto it = map.constFind(event);
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

int run(const QString& event)
{
    // Writing to a pipe or socket whose reader has gone would by default end the process. With the
    // signal ignored the write fails with an error instead and the hook runs on.
    std::signal(SIGPIPE, SIG_IGN);
    HookSupport::writeStandardError("[qivlet-hook] DEBUG: received event: '" + event.toUtf8() + "'\n");

    const std::optional<EventRoute> route = routeFor(event);
    // An event outside the table is only reported on standard error; nothing is sent to the
    // daemon.
    if (!route) {
        HookSupport::writeStandardError("[qivlet-hook] unknown event: " + event.toUtf8() + '\n');
        return 0;
    }
    switch (route->kind) {
    case Kind::SharedState:
        // The reply is dropped, so a daemon that does not answer changes nothing here. For
        // example, both Stop and KimiStop arrive with 5.
        HookSupport::sendState(route->stateValue);
        break;
    case Kind::ClaudePermissionRequest:
        ClaudeHookHandler::handlePermissionRequest();
        break;
    case Kind::CodexState:
        CodexHookHandler::handleState(route->stateValue);
        break;
    case Kind::CodexPermissionRequest:
        CodexHookHandler::handlePermissionRequest();
        break;
    case Kind::KimiPreToolPermission:
        KimiHookHandler::handlePreToolPermission();
        break;
    case Kind::CursorToolPermission:
        // Three events share this kind, so the name goes along; the kind alone would not tell them
        // apart.
        CursorHookHandler::handleToolPermission(event);
        break;
    }
    return 0;
}

}  // namespace HookClient
