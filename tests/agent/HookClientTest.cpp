#include "agent/HookClient.h"

#include <gtest/gtest.h>

using HookClient::EventRoute;
using Kind = EventRoute::Kind;

TEST(HookClient, EventMapRoutesEveryToolsEvents)
{
    const struct {
        const char* event;
        EventRoute route;
    } cases[] = {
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
        {"sessionStart", {Kind::SharedState, 4}},
        {"sessionEnd", {Kind::SharedState, 8}},
        {"postToolUse", {Kind::SharedState, 2}},
        {"stop", {Kind::SharedState, 5}},
        {"preToolUse", {Kind::CursorToolPermission, 0}},
        {"beforeShellExecution", {Kind::CursorToolPermission, 0}},
        {"beforeMCPExecution", {Kind::CursorToolPermission, 0}},
        {"CodexSessionStart", {Kind::CodexState, 4}},
        {"CodexPostToolUse", {Kind::CodexState, 2}},
        {"CodexPreToolUse", {Kind::CodexState, 3}},
        {"CodexUserPromptSubmit", {Kind::CodexState, 7}},
        {"CodexStop", {Kind::CodexState, 5}},
        {"CodexPermissionRequest", {Kind::CodexPermissionRequest, 0}},
        {"KimiNotification", {Kind::SharedState, 0}},
        {"KimiSessionStart", {Kind::SharedState, 4}},
        {"KimiSessionEnd", {Kind::SharedState, 8}},
        {"KimiPreToolUse", {Kind::KimiPreToolPermission, 0}},
        {"KimiPostToolUse", {Kind::SharedState, 2}},
        {"KimiUserPromptSubmit", {Kind::SharedState, 7}},
        {"KimiStop", {Kind::SharedState, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HookClient::routeFor(QString::fromLatin1(c.event)), c.route) << c.event;

    // Exact names only: no folding of case, no trimming, no prefixes.
    for (const char* event : {"", "STOP", "Stop ", " Stop", "stop\n", "Sto", "StopX", "permissionrequest", "beforeReadFile",
                              "beforeSubmitPrompt", "Codex", "KimiPermissionRequest"})
        EXPECT_EQ(HookClient::routeFor(QString::fromLatin1(event)), std::nullopt) << '"' << event << '"';
}
