/*
 * Turns the user's pet appearance and the assistant's working state into the glyph, tint, motion
 * style and cycle length that a mark draws with.
 */
#include "app/agent/AgentPetMarkLook.h"

#include <algorithm>

namespace {

// The switch has no default, so a compiler can warn about a new style left out; the return after
// it covers values outside the enumeration.
AgentPetLiveStyle restingStyle(NimboBarPetAnimationStyle style)
{
    switch (style) {
    case NimboBarPetAnimationStyle::none:
    case NimboBarPetAnimationStyle::breathe: return AgentPetLiveStyle::idleBreathe;
    case NimboBarPetAnimationStyle::bounce: return AgentPetLiveStyle::bounce;
    case NimboBarPetAnimationStyle::blink: return AgentPetLiveStyle::blink;
    }
    return AgentPetLiveStyle::idleBreathe;
}

}  // namespace

AgentPetMarkLook AgentPetMarkLook::make(const NimboBarPetAppearance& appearance, bool working, Place place)
{
    const NimboBarAgentStatus status = working ? NimboBarAgentStatus::thinking : NimboBarAgentStatus::idle;
    AgentPetMarkLook look;
    look.glyph = appearance.glyphFor(status);
    look.tint = NimboBarAgentStatuses::lightPrimary(status);
    if (working) {
        look.style = RawValues::rawValue(AgentPetLiveStyle::busy);
        // While working, the appearance's own speed is ignored.
        look.period = place == Place::header ? 0.9 : 0.85;
    } else {
        look.style = RawValues::rawValue(restingStyle(appearance.animationStyleFor(NimboBarAgentStatus::idle)));
        look.period = NimboBarPetAnimationSpeeds::period(appearance.animationSpeed);
        if (place == Place::avatar)
            look.period = std::max(look.period, 1.1);
    }
    return look;
}
