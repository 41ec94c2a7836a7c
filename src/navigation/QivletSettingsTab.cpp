/*
 * Pairs each sidebar tab with its title and, as the second text, a symbol name where the section
 * pickers have a subtitle.
 */
#include "navigation/QivletSettingsTab.h"

SectionInfo QivletSettingsTabs::info(QivletSettingsTab tab)
{
    switch (tab) {
    case QivletSettingsTab::hardware: return {"硬件设备", "keyboard"};
    case QivletSettingsTab::voiceInput: return {"语音输入", "mic.fill"};
    case QivletSettingsTab::agent: return {"Agent", "brain.head.profile"};
    case QivletSettingsTab::dynamicIsland: return {"灵动岛", "sparkles.rectangle.stack"};
    }
    return {"", ""};
}
