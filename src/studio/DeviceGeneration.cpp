#include "studio/DeviceGeneration.h"

#include "studio/EnumCases.h"

namespace DeviceGenerations {

namespace {

const char* name(DeviceGeneration generation)
{
    return generation == DeviceGeneration::zv1 ? "zv1" : "zv2";
}

}  // namespace

QString rawValue(DeviceGeneration generation)
{
    return QString::fromLatin1(name(generation));
}

std::optional<DeviceGeneration> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, name, raw);
}

}  // namespace DeviceGenerations
