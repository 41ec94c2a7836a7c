/*
 * Converts between the canvas looks and their names. fromRawValue() searches by calling
 * rawValue(), so the names are written once and both directions agree.
 */
#include "app/studio/KeyboardCanvasAppearance.h"

namespace KeyboardCanvasAppearances {

QString rawValue(KeyboardCanvasAppearance appearance)
{
    switch (appearance) {
    case KeyboardCanvasAppearance::studioLight:
        return QStringLiteral("studioLight");
    case KeyboardCanvasAppearance::nimboBarEmbedded:
        return QStringLiteral("nimboBarEmbedded");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<KeyboardCanvasAppearance> fromRawValue(QStringView raw)
{
    // A new look must also be added to allCases, or its name is not found here.
    for (KeyboardCanvasAppearance appearance : allCases)
        if (raw == rawValue(appearance))
            return appearance;
    return std::nullopt;
}

KeyboardCanvasAppearance fromViewValue(QStringView raw)
{
    return fromRawValue(raw).value_or(KeyboardCanvasAppearance::studioLight);
}

}  // namespace KeyboardCanvasAppearances
