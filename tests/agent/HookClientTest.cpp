#include "hook/HookClient.h"

#include <gtest/gtest.h>

#include <vector>

using HookClient::EventRoute;
using RouteKind = EventRoute::Kind;

TEST(HookClient, EventMapRoutesEveryToolsEvents)
{
    // Every name of every tool, grouped by the route it takes.
    const struct {
        EventRoute route;
        std::vector<const char*> events;
    } cases[] = {
        {{RouteKind::SharedState, 0}, {"Notification", "PreCompact", "KimiNotification"}},
        {{RouteKind::ClaudePermissionRequest, 0}, {"PermissionRequest"}},
        {{RouteKind::SharedState, 2}, {"PostToolUse", "postToolUse", "KimiPostToolUse"}},
        {{RouteKind::SharedState, 3}, {"PreToolUse"}},
        {{RouteKind::SharedState, 4}, {"SessionStart", "sessionStart", "KimiSessionStart"}},
        {{RouteKind::SharedState, 5}, {"Stop", "SubagentStop", "stop", "KimiStop"}},
        {{RouteKind::SharedState, 6}, {"TaskCompleted"}},
        {{RouteKind::SharedState, 7}, {"UserPromptSubmit", "KimiUserPromptSubmit"}},
        {{RouteKind::SharedState, 8}, {"SessionEnd", "sessionEnd", "KimiSessionEnd"}},
        {{RouteKind::CursorToolPermission, 0}, {"preToolUse", "beforeShellExecution", "beforeMCPExecution"}},
        {{RouteKind::CodexState, 4}, {"CodexSessionStart"}},
        {{RouteKind::CodexState, 2}, {"CodexPostToolUse"}},
        {{RouteKind::CodexState, 3}, {"CodexPreToolUse"}},
        {{RouteKind::CodexState, 7}, {"CodexUserPromptSubmit"}},
        {{RouteKind::CodexState, 5}, {"CodexStop"}},
        {{RouteKind::CodexPermissionRequest, 0}, {"CodexPermissionRequest"}},
        {{RouteKind::KimiPreToolPermission, 0}, {"KimiPreToolUse"}},
    };
    for (const auto& c : cases) {
        for (const char* event : c.events)
            EXPECT_EQ(HookClient::routeFor(event), c.route) << event;
    }

    // Exact names only: no folding of case, no trimming, no prefixes.
    for (const char* event : {"", "STOP", "Stop ", " Stop", "stop\n", "Sto", "StopX", "permissionrequest", "beforeReadFile",
                              "beforeSubmitPrompt", "Codex", "KimiPermissionRequest"})
        EXPECT_EQ(HookClient::routeFor(event), std::nullopt) << '"' << event << '"';
}
