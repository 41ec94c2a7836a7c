/*
 * Maps each pet size to its label and two drawing measures, for example large to a 42-point glyph
 * in an 84-point panel.
 */
#include "island/NimboBarPetSize.h"

namespace NimboBarPetSizes {

QString title(NimboBarPetSize size)
{
    switch (size) {
    case NimboBarPetSize::small: return QStringLiteral("小");
    case NimboBarPetSize::medium: return QStringLiteral("中");
    case NimboBarPetSize::large: return QStringLiteral("大");
    }
    return {};
}

double glyphFontSize(NimboBarPetSize size)
{
    switch (size) {
    case NimboBarPetSize::small: return 26;
    case NimboBarPetSize::medium: return 34;
    case NimboBarPetSize::large: return 42;
    }
    // A value outside the enum gets the medium size, as in panelHeight.
    return 34;
}

double panelHeight(NimboBarPetSize size)
{
    switch (size) {
    case NimboBarPetSize::small: return 58;
    case NimboBarPetSize::medium: return 70;
    case NimboBarPetSize::large: return 84;
    }
    return 70;
}

}  // namespace NimboBarPetSizes
