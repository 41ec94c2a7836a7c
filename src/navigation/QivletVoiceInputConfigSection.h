#pragma once

#include "navigation/RawValues.h"
#include "navigation/SectionInfo.h"

// The sections of the voice-input tab.
enum class QivletVoiceInputConfigSection { history, dictionary, general };

template <>
struct RawValueTable<QivletVoiceInputConfigSection> {
    static constexpr std::array<std::pair<QivletVoiceInputConfigSection, const char*>, 3> entries{{
        {QivletVoiceInputConfigSection::history, "history"},
        {QivletVoiceInputConfigSection::dictionary, "dictionary"},
        {QivletVoiceInputConfigSection::general, "general"},
    }};
};

namespace QivletVoiceInputConfigSections {
// Title and subtitle of the section picker.
SectionInfo info(QivletVoiceInputConfigSection section);
}
