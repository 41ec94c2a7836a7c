/*
 * Turns parts into names and back through one table indexed by the enum value, and lists the parts
 * for a device generation. The table has to follow the enum's order, or a part gets another's
 * name.
 */
#include "studio/QivletStudioPart.h"

#include "foundation/EnumCases.h"

namespace QivletStudioParts {

namespace {

constexpr std::array<const char*, 8> kPartNames{
    "lightBar", "oledDisplay", "key1", "key2", "key3", "key4", "toggleSwitch", "magneticPort"};

}  // namespace

QString rawValue(QivletStudioPart part)
{
    return QString::fromLatin1(kPartNames[std::size_t(part)]);
}

std::optional<QivletStudioPart> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](QivletStudioPart p) { return kPartNames[std::size_t(p)]; }, raw);
}

QList<QivletStudioPart> visibleParts(DeviceGeneration generation)
{
    using P = QivletStudioPart;
    QList<P> parts{P::lightBar, P::oledDisplay, P::key1, P::key2, P::key3, P::key4};
    // Any generation other than zv1 gets the magnetic port.
    parts.append(generation == DeviceGeneration::zv1 ? P::toggleSwitch : P::magneticPort);
    return parts;
}

}  // namespace QivletStudioParts
