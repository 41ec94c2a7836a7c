/*
 * Keeps the stored names in one switch that serves both writing and parsing, so the two directions
 * can't drift apart.
 */
#include "keyboard/DPadDirection.h"

#include "foundation/EnumCases.h"

namespace {

const char* nameOf(DPadDirection direction)
{
    switch (direction) {
    case DPadDirection::up: return "up";
    case DPadDirection::down: return "down";
    case DPadDirection::left: return "left";
    case DPadDirection::right: return "right";
    case DPadDirection::center: return "center";
    }
    // Reached only by a value cast from outside the enumeration, since every enumerator returns
    // above.
    return "";
}

}  // namespace

namespace DPadDirections {

QString rawValue(DPadDirection direction) { return QString::fromLatin1(nameOf(direction)); }

std::optional<DPadDirection> fromRawValue(QStringView raw) { return EnumCases::named(allCases, nameOf, raw); }

}  // namespace DPadDirections
