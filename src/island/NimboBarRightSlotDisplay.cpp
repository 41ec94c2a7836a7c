/*
 * Gives the label for each content of the compact capsule's right-hand slot.
 */
#include "island/NimboBarRightSlotDisplay.h"

namespace NimboBarRightSlotDisplays {

QString title(NimboBarRightSlotDisplay display)
{
    // With no default label, a compiler that checks enum switches can point out a case added
    // without a title.
    switch (display) {
    case NimboBarRightSlotDisplay::sessionCount: return QStringLiteral("会话数");
    case NimboBarRightSlotDisplay::agent: return QStringLiteral("代理");
    case NimboBarRightSlotDisplay::focusTimer: return QStringLiteral("专注");
    case NimboBarRightSlotDisplay::battery: return QStringLiteral("电量");
    case NimboBarRightSlotDisplay::lever: return QStringLiteral("拨杆");
    case NimboBarRightSlotDisplay::clock: return QStringLiteral("时钟");
    case NimboBarRightSlotDisplay::agentStatus: return QStringLiteral("状态");
    case NimboBarRightSlotDisplay::hidden: return QStringLiteral("不显示");
    }
    // Reached only by a value outside the enum.
    return {};
}

}  // namespace NimboBarRightSlotDisplays
