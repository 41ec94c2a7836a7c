#pragma once

#include "navigation/RawValues.h"
#include "navigation/SectionInfo.h"

// The sidebar's tabs, in sidebar order.
enum class QivletSettingsTab { hardware, voiceInput, agent, dynamicIsland };

template <>
struct RawValueTable<QivletSettingsTab> {
    static constexpr std::array<std::pair<QivletSettingsTab, const char*>, 4> entries{{
        {QivletSettingsTab::hardware, "hardware"},
        {QivletSettingsTab::voiceInput, "voiceInput"},
        {QivletSettingsTab::agent, "agent"},
        {QivletSettingsTab::dynamicIsland, "dynamicIsland"},
    }};
};

namespace QivletSettingsTabs {
// Title and system symbol of the sidebar row.
SectionInfo info(QivletSettingsTab tab);
}
