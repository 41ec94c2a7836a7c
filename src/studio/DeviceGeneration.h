#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The keyboard generation.
enum class DeviceGeneration { zv1, zv2 };

namespace DeviceGenerations {

inline constexpr std::array<DeviceGeneration, 2> allCases{DeviceGeneration::zv1, DeviceGeneration::zv2};

// "zv1", "zv2".
QString rawValue(DeviceGeneration generation);
std::optional<DeviceGeneration> fromRawValue(QStringView raw);

}  // namespace DeviceGenerations
