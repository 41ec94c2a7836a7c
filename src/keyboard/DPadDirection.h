#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The direction last pressed on the direction-pad module. The raw value is the case
// name and is the stored form.
enum class DPadDirection { up, down, left, right, center };

namespace DPadDirections {

inline constexpr std::array<DPadDirection, 5> allCases{DPadDirection::up, DPadDirection::down, DPadDirection::left,
                                                       DPadDirection::right, DPadDirection::center};

QString rawValue(DPadDirection direction);
// Exactly a raw value (case-sensitive); nothing otherwise.
std::optional<DPadDirection> fromRawValue(QStringView raw);

}  // namespace DPadDirections
