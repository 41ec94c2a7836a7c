/*
 * Gives each choice for the left slot its fixed label.
 */
#include "island/NimboBarLeftSlotDisplay.h"

namespace NimboBarLeftSlotDisplays {

QString title(NimboBarLeftSlotDisplay display)
{
    // There is no default case, so the compiler can point out a newly added value without a label;
    // at run time such a value falls through to the null string below.
    switch (display) {
    case NimboBarLeftSlotDisplay::statusLine: return QStringLiteral("状态文案");
    case NimboBarLeftSlotDisplay::deviceName: return QStringLiteral("设备名");
    case NimboBarLeftSlotDisplay::battery: return QStringLiteral("电量");
    case NimboBarLeftSlotDisplay::agentStatus: return QStringLiteral("Agent");
    case NimboBarLeftSlotDisplay::clock: return QStringLiteral("时钟");
    case NimboBarLeftSlotDisplay::focusTimer: return QStringLiteral("专注");
    case NimboBarLeftSlotDisplay::hidden: return QStringLiteral("仅图标");
    }
    return {};
}

}  // namespace NimboBarLeftSlotDisplays
