/*
 * Gives the label for each choice of screen; a value outside the enum gives an empty text.
 */
#include "island/NimboBarPreferredDisplay.h"

namespace NimboBarPreferredDisplays {

QString title(PreferredDisplay display)
{
    switch (display) {
    case PreferredDisplay::automatic: return QStringLiteral("自动");
    case PreferredDisplay::main: return QStringLiteral("主显示器");
    case PreferredDisplay::mouse: return QStringLiteral("鼠标所在屏");
    }
    return {};
}

}  // namespace NimboBarPreferredDisplays
