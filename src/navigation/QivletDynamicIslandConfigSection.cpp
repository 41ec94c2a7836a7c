/*
 * Supplies the fixed title and subtitle of each island section, falling back to two empty texts
 * for a value that matches no case.
 */
#include "navigation/QivletDynamicIslandConfigSection.h"

SectionInfo QivletDynamicIslandConfigSections::info(QivletDynamicIslandConfigSection section)
{
    switch (section) {
    case QivletDynamicIslandConfigSection::notchConfig: return {"常驻岛", "静息态胶囊"};
    case QivletDynamicIslandConfigSection::islandConfig: return {"展开岛", "悬停展开面板"};
    case QivletDynamicIslandConfigSection::general: return {"通用", "系统与声音"};
    }
    return {"", ""};
}
