#include "hook/HookClient.h"

#include "hook/ClaudeHookHandler.h"
#include "hook/CodexHookHandler.h"
#include "hook/CursorHookHandler.h"
#include "hook/HookSupport.h"
#include "hook/KimiHookHandler.h"

#include <string>

#include <csignal>

namespace HookClient {

namespace {

using Kind = EventRoute::Kind;

struct Entry {
    std::string_view event;
    EventRoute route;
};

constexpr Entry kEventMap[] = {
    // Claude Code
    {"Notification", {Kind::SharedState, 0}},
    {"PermissionRequest", {Kind::ClaudePermissionRequest, 0}},
    {"PostToolUse", {Kind::SharedState, 2}},
    {"PreToolUse", {Kind::SharedState, 3}},
    {"SessionStart", {Kind::SharedState, 4}},
    {"Stop", {Kind::SharedState, 5}},
    {"SubagentStop", {Kind::SharedState, 5}},
    {"TaskCompleted", {Kind::SharedState, 6}},
    {"UserPromptSubmit", {Kind::SharedState, 7}},
    {"SessionEnd", {Kind::SharedState, 8}},
    {"PreCompact", {Kind::SharedState, 0}},
    // Cursor
    {"sessionStart", {Kind::SharedState, 4}},
    {"sessionEnd", {Kind::SharedState, 8}},
    {"postToolUse", {Kind::SharedState, 2}},
    {"stop", {Kind::SharedState, 5}},
    {"preToolUse", {Kind::CursorToolPermission, 0}},
    {"beforeShellExecution", {Kind::CursorToolPermission, 0}},
    {"beforeMCPExecution", {Kind::CursorToolPermission, 0}},
    // Codex
    {"CodexSessionStart", {Kind::CodexState, 4}},
    {"CodexPostToolUse", {Kind::CodexState, 2}},
    {"CodexPreToolUse", {Kind::CodexState, 3}},
    {"CodexUserPromptSubmit", {Kind::CodexState, 7}},
    {"CodexStop", {Kind::CodexState, 5}},
    {"CodexPermissionRequest", {Kind::CodexPermissionRequest, 0}},
    // Kimi CLI
    {"KimiNotification", {Kind::SharedState, 0}},
    {"KimiSessionStart", {Kind::SharedState, 4}},
    {"KimiSessionEnd", {Kind::SharedState, 8}},
    {"KimiPreToolUse", {Kind::KimiPreToolPermission, 0}},
    {"KimiPostToolUse", {Kind::SharedState, 2}},
    {"KimiUserPromptSubmit", {Kind::SharedState, 7}},
    {"KimiStop", {Kind::SharedState, 5}},
};

}  // namespace

std::optional<EventRoute> routeFor(std::string_view event)
{
    for (const Entry& entry : kEventMap) {
        if (entry.event == event)
            return entry.route;
    }
    return std::nullopt;
}

int run(std::string_view event)
{
    const auto start = HookDeadline::Clock::now();
    std::signal(SIGPIPE, SIG_IGN);
    HookSupport::writeStandardError("[qivlet-hook] DEBUG: received event: '" + std::string(event) + "'\n");

    const std::optional<EventRoute> route = routeFor(event);
    if (!route) {
        HookSupport::writeStandardError("[qivlet-hook] unknown event: " + std::string(event) + '\n');
        return 0;
    }
    const bool permission = route->kind != Kind::SharedState && route->kind != Kind::CodexState;
    const HookDeadline deadline(start, permission ? HookSupport::kPermissionTimeout : HookSupport::kStateTimeout);
    switch (route->kind) {
    case Kind::SharedState:
        HookSupport::sendState(route->stateValue, deadline);
        break;
    case Kind::ClaudePermissionRequest:
        ClaudeHookHandler::handlePermissionRequest(deadline);
        break;
    case Kind::CodexState:
        CodexHookHandler::handleState(route->stateValue, deadline);
        break;
    case Kind::CodexPermissionRequest:
        CodexHookHandler::handlePermissionRequest(deadline);
        break;
    case Kind::KimiPreToolPermission:
        KimiHookHandler::handlePreToolPermission(deadline);
        break;
    case Kind::CursorToolPermission:
        CursorHookHandler::handleToolPermission(std::string(event), deadline);
        break;
    }
    return 0;
}

}  // namespace HookClient
