/*
 * Gives each voice-input section its title and subtitle from fixed texts, and two empty ones for
 * an unlisted value.
 */
#include "navigation/QivletVoiceInputConfigSection.h"

SectionInfo QivletVoiceInputConfigSections::info(QivletVoiceInputConfigSection section)
{
    switch (section) {
    case QivletVoiceInputConfigSection::history: return {"历史记录", "口述与转写"};
    case QivletVoiceInputConfigSection::dictionary: return {"词典", "替换词条"};
    case QivletVoiceInputConfigSection::general: return {"通用设置", "试录与权限"};
    }
    return {"", ""};
}
