#include "island/NimboBarIslandAppearanceSettings.h"

#include "foundation/UserDefaults.h"

#include <algorithm>

namespace NimboBarIslandAppearanceSettings {

double islandWidth()
{
    const double stored = UserDefaults::standard().doubleValue(QString::fromLatin1(islandWidthKey)).value_or(0);
    if (!(stored > 0))
        return islandWidthDefault;
    return std::clamp(stored, islandWidthMin, islandWidthMax);
}

}  // namespace NimboBarIslandAppearanceSettings
