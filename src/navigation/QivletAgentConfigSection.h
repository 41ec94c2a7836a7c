#pragma once

#include "navigation/RawValues.h"
#include "navigation/SectionInfo.h"

// The sections of the agent tab.
enum class QivletAgentConfigSection { assistant, status, general };

template <>
struct RawValueTable<QivletAgentConfigSection> {
    static constexpr std::array<std::pair<QivletAgentConfigSection, const char*>, 3> entries{{
        {QivletAgentConfigSection::assistant, "assistant"},
        {QivletAgentConfigSection::status, "status"},
        {QivletAgentConfigSection::general, "general"},
    }};
};

namespace QivletAgentConfigSections {
// Title and subtitle of the section picker.
SectionInfo info(QivletAgentConfigSection section);
}
