#include "hook/HookClient.h"

#include <gtest/gtest.h>

#include <vector>

using HookClient::EventRoute;
using Kind = EventRoute::Kind;

TEST(HookClient, EventMapRoutesEveryToolsEvents)
{
    // Every name of every tool, grouped by the route it takes.
    const struct {
        EventRoute route;
        std::vector<const char*> events;
    } cases[] = {
        {{Kind::SharedState, 0}, {"Notification", "PreCompact", "KimiNotification"}},
        {{Kind::ClaudePermissionRequest, 0}, {"PermissionRequest"}},
        {{Kind::SharedState, 2}, {"PostToolUse", "postToolUse", "KimiPostToolUse"}},
        {{Kind::SharedState, 3}, {"PreToolUse"}},
        {{Kind::SharedState, 4}, {"SessionStart", "sessionStart", "KimiSessionStart"}},
        {{Kind::SharedState, 5}, {"Stop", "SubagentStop", "stop", "KimiStop"}},
        {{Kind::SharedState, 6}, {"TaskCompleted"}},
        {{Kind::SharedState, 7}, {"UserPromptSubmit", "KimiUserPromptSubmit"}},
        {{Kind::SharedState, 8}, {"SessionEnd", "sessionEnd", "KimiSessionEnd"}},
        {{Kind::CursorToolPermission, 0}, {"preToolUse", "beforeShellExecution", "beforeMCPExecution"}},
        {{Kind::CodexState, 4}, {"CodexSessionStart"}},
        {{Kind::CodexState, 2}, {"CodexPostToolUse"}},
        {{Kind::CodexState, 3}, {"CodexPreToolUse"}},
        {{Kind::CodexState, 7}, {"CodexUserPromptSubmit"}},
        {{Kind::CodexState, 5}, {"CodexStop"}},
        {{Kind::CodexPermissionRequest, 0}, {"CodexPermissionRequest"}},
        {{Kind::KimiPreToolPermission, 0}, {"KimiPreToolUse"}},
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
