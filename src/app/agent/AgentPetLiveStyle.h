#pragma once

#include "navigation/RawValues.h"

// How the glyph of an assistant pet mark moves.
enum class AgentPetLiveStyle { idleBreathe, bounce, blink, busy };

template <>
struct RawValueTable<AgentPetLiveStyle> {
    static constexpr std::array<std::pair<AgentPetLiveStyle, const char*>, 4> entries{{
        {AgentPetLiveStyle::idleBreathe, "idleBreathe"},
        {AgentPetLiveStyle::bounce, "bounce"},
        {AgentPetLiveStyle::blink, "blink"},
        {AgentPetLiveStyle::busy, "busy"},
    }};
};
