/*
 * Maps each agent section to its fixed title and subtitle; a value outside the enumeration gives
 * two empty texts.
 */
#include "navigation/QivletAgentConfigSection.h"

SectionInfo QivletAgentConfigSections::info(QivletAgentConfigSection section)
{
    switch (section) {
    case QivletAgentConfigSection::assistant: return {"助手", "对话下达"};
    case QivletAgentConfigSection::status: return {"联动", "启用与蓝牙"};
    case QivletAgentConfigSection::general: return {"设置", "皮肤与图标"};
    }
    return {"", ""};
}
