#pragma once

#include "hook/HookJson.h"

#include <cstdint>
#include <optional>
#include <string>

// What a daemon reply says about the lever. The reading is taken only from a
// reply that exists and is not empty; the lever is automatic exactly when it
// reads 0. No reply, an empty one or an unusable "switchState" never approve.
struct HookLeverReading {
    std::optional<HookJson> reply;  // an object
    std::optional<std::int64_t> switchState;

    static HookLeverReading fromReply(const std::optional<HookJson>& reply);

    bool agentReply() const { return reply.has_value(); }
    bool isAuto() const { return switchState == 0; }
    // "no_agent_reply", "no_switch_in_reply", "allow" or "ask".
    std::string diagnostic() const;
};
