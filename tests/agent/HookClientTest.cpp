/*
 * Pins down how an event name becomes a route by calling HookClient::routeFor in process, with no
 * daemon, socket or event body. The table pairs an expected route with the events that share it,
 * and a second list holds near misses that must give no route at all. What a route then sends to
 * the daemon, and where the event's body can still change it, is covered by the runs of the built
 * program in HookCommandTest.cpp.
 */
#include "hook/HookClient.h"

#include <gtest/gtest.h>

#include <vector>

using HookClient::EventRoute;
using RouteKind = EventRoute::Kind;

TEST(HookClient, EventMapRoutesEveryToolsEvents)
{
    // Every name of every tool, grouped by the route it takes: the light state, the
    // tool and what the event says of its session's work.
    using A = HookSession::Activity;
    const A work = A::work, rest = A::rest, keep = A::keep, remind = A::remind;
    // A route reads as kind, light state, tool, activity. Case alone can pick the tool: `Stop` is
    // {SharedState, 5, claude, rest}, while `stop` is the same with cursor. The light state does
    // not settle the activity either: 5 goes with rest for Stop but with keep for SubagentStop. In
    // the SharedState rows 0 is a state like the others, as a Notification does send "value":0.
    const struct {
        EventRoute route;
        std::vector<const char*> events;
    } cases[] = {
        {{RouteKind::SharedState, 0, "claude", remind}, {"Notification", "PreCompact"}},
        {{RouteKind::SharedState, 0, "kimi", remind}, {"KimiNotification"}},
        {{RouteKind::ClaudePermissionRequest, 0, "claude", keep}, {"PermissionRequest"}},
        {{RouteKind::SharedState, 2, "claude", work}, {"PostToolUse"}},
        {{RouteKind::SharedState, 2, "cursor", work}, {"postToolUse"}},
        {{RouteKind::SharedState, 2, "kimi", work}, {"KimiPostToolUse"}},
        {{RouteKind::SharedState, 3, "claude", work}, {"PreToolUse"}},
        {{RouteKind::SharedState, 4, "claude", keep}, {"SessionStart"}},
        {{RouteKind::SharedState, 4, "cursor", keep}, {"sessionStart"}},
        {{RouteKind::SharedState, 4, "kimi", keep}, {"KimiSessionStart"}},
        {{RouteKind::SharedState, 5, "claude", rest}, {"Stop"}},
        {{RouteKind::SharedState, 5, "claude", keep}, {"SubagentStop"}},
        {{RouteKind::SharedState, 5, "cursor", rest}, {"stop"}},
        {{RouteKind::SharedState, 5, "kimi", rest}, {"KimiStop"}},
        {{RouteKind::SharedState, 6, "claude", keep}, {"TaskCompleted"}},
        {{RouteKind::SharedState, 7, "claude", work}, {"UserPromptSubmit"}},
        {{RouteKind::SharedState, 7, "kimi", work}, {"KimiUserPromptSubmit"}},
        {{RouteKind::SharedState, 8, "claude", rest}, {"SessionEnd"}},
        {{RouteKind::SharedState, 8, "cursor", rest}, {"sessionEnd"}},
        {{RouteKind::SharedState, 8, "kimi", rest}, {"KimiSessionEnd"}},
        {{RouteKind::CursorToolPermission, 0, "cursor", keep}, {"preToolUse", "beforeShellExecution", "beforeMCPExecution"}},
        {{RouteKind::CodexState, 4, "codex", keep}, {"CodexSessionStart"}},
        {{RouteKind::CodexState, 2, "codex", work}, {"CodexPostToolUse"}},
        {{RouteKind::CodexState, 3, "codex", work}, {"CodexPreToolUse"}},
        {{RouteKind::CodexState, 7, "codex", work}, {"CodexUserPromptSubmit"}},
        {{RouteKind::CodexState, 5, "codex", rest}, {"CodexStop", "CodexInterrupt"}},
        {{RouteKind::CodexState, 8, "codex", rest}, {"CodexSessionEnd"}},
        {{RouteKind::CodexPermissionRequest, 0, "codex", keep}, {"CodexPermissionRequest"}},
        {{RouteKind::KimiPreToolPermission, 0, "kimi", keep}, {"KimiPreToolUse"}},
    };
    // routeFor returns an optional, compared here with a plain route, so a name it does not know
    // counts as unequal and fails with the event's name, without an empty optional being read.
    for (const auto& c : cases) {
        for (const char* event : c.events)
            EXPECT_EQ(HookClient::routeFor(event), c.route) << event;
    }

    // Exact names only: no folding of case, no trimming, no prefixes.
    for (const char* event : {"", "STOP", "Stop ", " Stop", "stop\n", "Sto", "StopX", "permissionrequest", "beforeReadFile",
                              "beforeSubmitPrompt", "Codex", "KimiPermissionRequest"})
        EXPECT_EQ(HookClient::routeFor(event), std::nullopt) << '"' << event << '"';
}
