#pragma once

#include <QJsonValue>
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

// Coded as its raw text, one string value.
QJsonValue toJson(DeviceGeneration generation);
// Exactly "zv1" or "zv2"; anything else (another text, another type) fails, and
// `error` names what was found.
std::optional<DeviceGeneration> fromJson(const QJsonValue& value, QString* error = nullptr);

}  // namespace DeviceGenerations
