#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// How a light preset's on-screen preview moves. The raw value is the case name.
enum class OceanLightAnimationKind { flow, pulse, wave, sparkle };

namespace OceanLightAnimationKinds {

inline constexpr std::array<OceanLightAnimationKind, 4> allCases{
    OceanLightAnimationKind::flow, OceanLightAnimationKind::pulse, OceanLightAnimationKind::wave,
    OceanLightAnimationKind::sparkle};

QString rawValue(OceanLightAnimationKind kind);
std::optional<OceanLightAnimationKind> fromRawValue(QStringView raw);

}  // namespace OceanLightAnimationKinds
