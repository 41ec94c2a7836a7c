#pragma once

#include "hook/HookSession.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The hook command: decides from the event name alone what one hook call does
// and hands it to the tool's handler.
namespace HookClient {

struct EventRoute {
    enum class Kind {
        SharedState,              // tell the daemon light state `stateValue`, nothing else
        CodexState,               // CodexHookHandler, with `stateValue`
        ClaudePermissionRequest,  // ClaudeHookHandler
        CursorToolPermission,     // CursorHookHandler, with the event name
        CodexPermissionRequest,   // CodexHookHandler
        KimiPreToolPermission,    // KimiHookHandler
    };
    Kind kind = Kind::SharedState;
    std::uint8_t stateValue = 0;  // SharedState and CodexState only
    std::string_view tool;        // the tool the event is one of: "claude", "cursor", "codex", "kimi"
    // What the event says of its session's work; SharedState and CodexState only.
    HookSession::Activity activity = HookSession::Activity::keep;

    friend bool operator==(const EventRoute&, const EventRoute&) = default;
};

// The route of an event name, matched exactly (case counts, nothing trimmed).
std::optional<EventRoute> routeFor(std::string_view event);

// One hook call; the result is the exit status, 0 on every path.
int run(std::string_view event);

}  // namespace HookClient
