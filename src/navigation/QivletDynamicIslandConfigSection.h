/*
 * Defines the island tab's sections and the table through which RawValues turns them into text and
 * back.
 */
#pragma once

#include "navigation/RawValues.h"
#include "navigation/SectionInfo.h"

// The sections of the island tab.
enum class QivletDynamicIslandConfigSection { notchConfig, islandConfig, general };

template <>
struct RawValueTable<QivletDynamicIslandConfigSection> {
    // A new case needs its own entry and a larger array size; without an entry, rawValue() gives
    // an empty text for it.
    static constexpr std::array<std::pair<QivletDynamicIslandConfigSection, const char*>, 3> entries{{
        {QivletDynamicIslandConfigSection::notchConfig, "notchConfig"},
        {QivletDynamicIslandConfigSection::islandConfig, "islandConfig"},
        {QivletDynamicIslandConfigSection::general, "general"},
    }};
};

namespace QivletDynamicIslandConfigSections {
// Title and subtitle of the section picker.
SectionInfo info(QivletDynamicIslandConfigSection section);
}
