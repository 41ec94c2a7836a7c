/*
 * Gives each studio destination the string under which it travels in a notification.
 */
#pragma once

#include "navigation/RawValues.h"

// Where the studio-navigate notification sends the user.
enum class StudioNavigationSection { voiceAgent, device, approve, oled, voice };

template <>
struct RawValueTable<StudioNavigationSection> {
    // The count is written out: raise it with each new row, as a count too high leaves a null
    // name.
    static constexpr std::array<std::pair<StudioNavigationSection, const char*>, 5> entries{{
        {StudioNavigationSection::voiceAgent, "voiceAgent"},
        {StudioNavigationSection::device, "device"},
        {StudioNavigationSection::approve, "approve"},
        {StudioNavigationSection::oled, "oled"},
        {StudioNavigationSection::voice, "voice"},
    }};
};
