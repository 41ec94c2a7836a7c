#pragma once

#include "studio/QivletStudioPart.h"

#include <QString>

// The inspector the studio shows for a part. Only the light bar depends on the
// generation; the lever and the magnetic port get theirs whatever the generation.
enum class StudioInspector { lightBar, oceanLight, oled, key, lever, magneticModule };

namespace StudioInspectors {

StudioInspector forPart(QivletStudioPart part, bool firstGeneration);
// "lightBar", "oceanLight", "oled", "key", "lever", "magneticModule": the dispatch's row.
QString rawValue(StudioInspector inspector);
// The card title an inspector is shown under.
QString title(StudioInspector inspector);

}  // namespace StudioInspectors
