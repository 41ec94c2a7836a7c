/*
 * Converts animation kinds to and from text; both directions go through the same switch, so a kind
 * added there must join allCases too before its text can be read back.
 */
#include "keyboard/OceanLightAnimationKind.h"

#include "foundation/EnumCases.h"

namespace OceanLightAnimationKinds {

namespace {

const char* name(OceanLightAnimationKind kind)
{
    switch (kind) {
    case OceanLightAnimationKind::flow: return "flow";
    case OceanLightAnimationKind::pulse: return "pulse";
    case OceanLightAnimationKind::wave: return "wave";
    case OceanLightAnimationKind::sparkle: return "sparkle";
    }
    // Reached only by a value outside the four cases, which reads as flow.
    return "flow";
}

}  // namespace

QString rawValue(OceanLightAnimationKind kind)
{
    return QString::fromLatin1(name(kind));
}

std::optional<OceanLightAnimationKind> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, name, raw);
}

}  // namespace OceanLightAnimationKinds
