/*
 * Gives each movement style its fixed label, and a null string for a value outside the enum.
 */
#include "island/NimboBarPetAnimationStyle.h"

namespace NimboBarPetAnimationStyles {

QString title(NimboBarPetAnimationStyle style)
{
    switch (style) {
    // A real choice with its own label, not a missing value.
    case NimboBarPetAnimationStyle::none: return QStringLiteral("无");
    case NimboBarPetAnimationStyle::breathe: return QStringLiteral("呼吸");
    case NimboBarPetAnimationStyle::bounce: return QStringLiteral("弹跳");
    case NimboBarPetAnimationStyle::blink: return QStringLiteral("闪烁");
    }
    return {};
}

}  // namespace NimboBarPetAnimationStyles
