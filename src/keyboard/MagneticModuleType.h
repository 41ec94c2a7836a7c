#pragma once

#include "foundation/EnumCases.h"

#include <array>
#include <optional>

// The module snapped onto the keyboard's magnetic port; none for the empty port.
// The raw value (0-5) is the stored form.
enum class MagneticModuleType { none = 0, toggle = 1, joystick = 2, knob = 3, scrollWheel = 4, dpad = 5 };

namespace MagneticModuleTypes {

inline constexpr std::array<MagneticModuleType, 6> allCases{
    MagneticModuleType::none, MagneticModuleType::toggle,      MagneticModuleType::joystick,
    MagneticModuleType::knob, MagneticModuleType::scrollWheel, MagneticModuleType::dpad};

// Every module that can be attached: all cases but none.
inline constexpr std::array<MagneticModuleType, 5> attachableCases{
    MagneticModuleType::toggle, MagneticModuleType::joystick, MagneticModuleType::knob,
    MagneticModuleType::scrollWheel, MagneticModuleType::dpad};

constexpr int rawValue(MagneticModuleType type) { return static_cast<int>(type); }
constexpr std::optional<MagneticModuleType> fromRaw(qint64 raw) { return EnumCases::atPosition(allCases, raw); }

}  // namespace MagneticModuleTypes
