/*
 * Maps each module of the expanded island to its display title, its one-line description and its
 * symbol name, and supplies the default order. The functions are stateless lookups over the enum.
 * A new module needs a case in each of the three switches as well as an entry, and a larger count,
 * in the raw value table.
 */
#include "island/NimboBarExpandedModule.h"

namespace NimboBarExpandedModules {

QString title(NimboBarExpandedModule module)
{
    // There is no default case, so a compiler with switch warnings on can point out a module that
    // was left out. The empty string after the switch is reached only by a value outside the
    // enumerators.
    switch (module) {
    case NimboBarExpandedModule::lightStrip: return QStringLiteral("Agent 灯带");
    case NimboBarExpandedModule::focusChip: return QStringLiteral("专注计时");
    case NimboBarExpandedModule::oledPet: return QStringLiteral("OLED Pet");
    case NimboBarExpandedModule::keyPad: return QStringLiteral("四键键帽");
    case NimboBarExpandedModule::magneticBase: return QStringLiteral("磁吸底座");
    }
    return {};
}

QString detail(NimboBarExpandedModule module)
{
    switch (module) {
    case NimboBarExpandedModule::lightStrip: return QStringLiteral("展开岛顶部状态灯效");
    case NimboBarExpandedModule::focusChip: return QStringLiteral("顶栏番茄钟启停芯片");
    case NimboBarExpandedModule::oledPet: return QStringLiteral("中央屏幕槽与任务文案");
    case NimboBarExpandedModule::keyPad: return QStringLiteral("Voice / Approve / Reject / Submit");
    case NimboBarExpandedModule::magneticBase: return QStringLiteral("连接、电量与拨杆状态条");
    }
    return {};
}

QString systemImage(NimboBarExpandedModule module)
{
    switch (module) {
    case NimboBarExpandedModule::lightStrip: return QStringLiteral("light.max");
    case NimboBarExpandedModule::focusChip: return QStringLiteral("timer");
    case NimboBarExpandedModule::oledPet: return QStringLiteral("rectangle.inset.filled");
    case NimboBarExpandedModule::keyPad: return QStringLiteral("keyboard");
    case NimboBarExpandedModule::magneticBase: return QStringLiteral("dock.rectangle");
    }
    return {};
}

QList<NimboBarExpandedModule> defaultEnabledOrder()
{
    const auto cases = RawValues::allCases<NimboBarExpandedModule>();
    // Copied into a list of its own, so a caller can reorder or remove modules without affecting
    // later calls.
    return {cases.begin(), cases.end()};
}

}  // namespace NimboBarExpandedModules
