/*
 * Turns an event name into the work of one hook call. routeFor finds the name's row in a fixed
 * table, and run picks the time limit from the row's kind and then switches on that kind. Shared
 * state events are finished here: the input is read and the state sent on with the session's
 * details. The other kinds go to a tool's handler, which gets the same deadline and does its own
 * reading and answering.
 */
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

using Activity = HookSession::Activity;
constexpr Activity kWork = Activity::work;
constexpr Activity kRest = Activity::rest;
constexpr Activity kKeep = Activity::keep;
constexpr Activity kRemind = Activity::remind;

// Names that differ only in case belong to different tools: "Stop" is Claude's and "stop" is
// Cursor's, while "PreToolUse" sends a state and "preToolUse" asks for a permission. Event names
// must stay unique, since the lookup takes the first match. Permission rows leave out the
// activity, which then has its default, keep.
constexpr Entry kEventMap[] = {
    // Claude Code
    {"Notification", {Kind::SharedState, 0, "claude", kRemind}},
    {"PermissionRequest", {Kind::ClaudePermissionRequest, 0, "claude"}},
    {"PostToolUse", {Kind::SharedState, 2, "claude", kWork}},
    {"PreToolUse", {Kind::SharedState, 3, "claude", kWork}},
    {"SessionStart", {Kind::SharedState, 4, "claude", kKeep}},
    {"Stop", {Kind::SharedState, 5, "claude", kRest}},
    // A subagent's end: its session's turn goes on.
    {"SubagentStop", {Kind::SharedState, 5, "claude", kKeep}},
    {"TaskCompleted", {Kind::SharedState, 6, "claude", kKeep}},
    {"UserPromptSubmit", {Kind::SharedState, 7, "claude", kWork}},
    {"SessionEnd", {Kind::SharedState, 8, "claude", kRest}},
    {"PreCompact", {Kind::SharedState, 0, "claude", kRemind}},
    // Cursor
    {"sessionStart", {Kind::SharedState, 4, "cursor", kKeep}},
    {"sessionEnd", {Kind::SharedState, 8, "cursor", kRest}},
    {"postToolUse", {Kind::SharedState, 2, "cursor", kWork}},
    {"stop", {Kind::SharedState, 5, "cursor", kRest}},
    {"preToolUse", {Kind::CursorToolPermission, 0, "cursor"}},
    {"beforeShellExecution", {Kind::CursorToolPermission, 0, "cursor"}},
    {"beforeMCPExecution", {Kind::CursorToolPermission, 0, "cursor"}},
    // Codex
    {"CodexSessionStart", {Kind::CodexState, 4, "codex", kKeep}},
    {"CodexPostToolUse", {Kind::CodexState, 2, "codex", kWork}},
    {"CodexPreToolUse", {Kind::CodexState, 3, "codex", kWork}},
    {"CodexUserPromptSubmit", {Kind::CodexState, 7, "codex", kWork}},
    {"CodexStop", {Kind::CodexState, 5, "codex", kRest}},
    // The user interrupted the turn (also at Codex's own approval prompt): no Stop follows.
    {"CodexInterrupt", {Kind::CodexState, 5, "codex", kRest}},
    {"CodexSessionEnd", {Kind::CodexState, 8, "codex", kRest}},
    {"CodexPermissionRequest", {Kind::CodexPermissionRequest, 0, "codex"}},
    // Kimi CLI
    {"KimiNotification", {Kind::SharedState, 0, "kimi", kRemind}},
    {"KimiSessionStart", {Kind::SharedState, 4, "kimi", kKeep}},
    {"KimiSessionEnd", {Kind::SharedState, 8, "kimi", kRest}},
    {"KimiPreToolUse", {Kind::KimiPreToolPermission, 0, "kimi"}},
    {"KimiPostToolUse", {Kind::SharedState, 2, "kimi", kWork}},
    {"KimiUserPromptSubmit", {Kind::SharedState, 7, "kimi", kWork}},
    {"KimiStop", {Kind::SharedState, 5, "kimi", kRest}},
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
    // Taken before anything else so that the time limit also covers the logging and the lookup
    // below.
    const auto start = HookDeadline::Clock::now();
    // With the signal ignored, writing to a pipe or socket whose reader has gone returns an error
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Diagnostics go to standard error because standard output carries the answer that the calling
    // tool reads.
    HookSupport::writeStandardError("[qivlet-hook] DEBUG: received event: '" + std::string(event) + "'\n");

    const std::optional<EventRoute> route = routeFor(event);
    // An unknown name ends the call before any input is read, and still with status 0.
    if (!route) {
        HookSupport::writeStandardError("[qivlet-hook] unknown event: " + std::string(event) + '\n');
        return 0;
    }
    // Whatever is not one of the two state kinds gets the permission time limit. A new state kind
    // has to be added to this test as well as to the switch.
    const bool permission = route->kind != Kind::SharedState && route->kind != Kind::CodexState;
    const HookDeadline deadline(start, permission ? HookSupport::kPermissionTimeout : HookSupport::kStateTimeout);
    switch (route->kind) {
    case Kind::SharedState: {
        // Reads until the deadline's input end, keeping the members that HookSession asks for. The
        // session's id, activity and transcript are then all taken from this one reading.
        const HookStandardInput input = HookStandardInput::read(deadline.inputEnd(), HookSession::isMember);
        HookSupport::sendState(route->stateValue, deadline, route->tool, HookSession::idOf(input.members()),
                               HookSession::activityOf(route->activity, input.members()),
                               HookSession::transcriptOf(input.members()));
        break;
    }
    case Kind::ClaudePermissionRequest:
        ClaudeHookHandler::handlePermissionRequest(deadline);
        break;
    case Kind::CodexState:
        // The event name goes along because several Codex events share this kind, and "CodexStop"
        // and "CodexInterrupt" even have the same state value and activity.
        CodexHookHandler::handleState(event, route->stateValue, route->activity, deadline);
        break;
    case Kind::CodexPermissionRequest:
        CodexHookHandler::handlePermissionRequest(deadline);
        break;
    case Kind::KimiPreToolPermission:
        KimiHookHandler::handlePreToolPermission(deadline);
        break;
    case Kind::CursorToolPermission:
        // The three Cursor permission events share this handler, which uses the name for its log
        // record and its explanation of a denial.
        CursorHookHandler::handleToolPermission(std::string(event), deadline);
        break;
    }
    return 0;
}

}  // namespace HookClient
