/*
 * Names the pages of the island settings pane and ties each to the text that RawValues writes and
 * parses.
 */
#pragma once

#include "navigation/RawValues.h"

// The page the island settings pane shows.
enum class QivletDynamicIslandSettingsRoute { root, componentLibrary, keyPadSettings, oledPetSettings, agentSessions, display, sound };

template <>
struct RawValueTable<QivletDynamicIslandSettingsRoute> {
    // Parsing compares exactly: "display" gives the display page, "Display" gives nothing. Both
    // directions search this one table, so a text changed here changes for writing and reading
    // together.
    static constexpr std::array<std::pair<QivletDynamicIslandSettingsRoute, const char*>, 7> entries{{
        {QivletDynamicIslandSettingsRoute::root, "root"},
        {QivletDynamicIslandSettingsRoute::componentLibrary, "componentLibrary"},
        {QivletDynamicIslandSettingsRoute::keyPadSettings, "keyPadSettings"},
        {QivletDynamicIslandSettingsRoute::oledPetSettings, "oledPetSettings"},
        {QivletDynamicIslandSettingsRoute::agentSessions, "agentSessions"},
        {QivletDynamicIslandSettingsRoute::display, "display"},
        {QivletDynamicIslandSettingsRoute::sound, "sound"},
    }};
};
