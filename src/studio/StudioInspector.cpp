/*
 * Picks the inspector for a studio part and gives each inspector its raw name and card title. The
 * functions keep no state, and the generation matters only in forPart().
 */
#include "studio/StudioInspector.h"

#include "studio/StudioPartTable.h"

#include <array>

namespace StudioInspectors {

StudioInspector forPart(QivletStudioPart part, bool firstGeneration)
{
    switch (part) {
    case QivletStudioPart::lightBar:
        return firstGeneration ? StudioInspector::lightBar : StudioInspector::oceanLight;
    case QivletStudioPart::oledDisplay:
        return StudioInspector::oled;
    case QivletStudioPart::toggleSwitch:
        return StudioInspector::lever;
    case QivletStudioPart::magneticPort:
        return StudioInspector::magneticModule;
    // Every part not named above is treated as a key, so a new part that is no key needs its own
    // case.
    default:
        return StudioInspector::key;
    }
}

QString rawValue(StudioInspector inspector)
{
    // Indexed by the enumerator's value, so the names must stand in the order of StudioInspector:
    // oled is the third enumerator, index 2, and gets "oled".
    static constexpr std::array<const char*, 6> kNames{"lightBar", "oceanLight", "oled", "key", "lever", "magneticModule"};
    return QString::fromLatin1(kNames[std::size_t(inspector)]);
}

QString title(StudioInspector inspector)
{
    switch (inspector) {
    case StudioInspector::lightBar:
        return QStringLiteral("灯效映射");
    case StudioInspector::oceanLight:
        return QStringLiteral("海洋预设");
    case StudioInspector::oled:
        return QStringLiteral("显示配置");
    case StudioInspector::key:
        return QStringLiteral("按键绑定");
    case StudioInspector::lever:
        // The lever and the magnetic port take their titles from the part table, so card and part
        // share one name.
        return StudioPartTable::info(QivletStudioPart::toggleSwitch).name;
    case StudioInspector::magneticModule:
        return StudioPartTable::info(QivletStudioPart::magneticPort).name;
    }
    return {};
}

}  // namespace StudioInspectors
