#pragma once

#include "foundation/EnumCases.h"

#include <QJsonValue>
#include <QtGlobal>

#include <array>
#include <optional>

// The keyboard's four modes. The raw value is the mode number of the command
// frames and the work mode.
enum class QivletModeSlot : quint8 { mode0 = 0, mode1 = 1, mode2 = 2, mode3 = 3 };

namespace QivletModeSlots {

inline constexpr std::array<QivletModeSlot, 4> allCases{
    QivletModeSlot::mode0, QivletModeSlot::mode1, QivletModeSlot::mode2, QivletModeSlot::mode3};

constexpr quint8 rawValue(QivletModeSlot slot) { return static_cast<quint8>(slot); }

// 0-3; anything else is not a slot.
constexpr std::optional<QivletModeSlot> fromRaw(qint64 raw) { return EnumCases::atPosition(allCases, raw); }

// A whole JSON number 0-3.
inline std::optional<QivletModeSlot> fromJson(const QJsonValue& value) { return EnumCases::atJsonNumber(allCases, value); }

}  // namespace QivletModeSlots
