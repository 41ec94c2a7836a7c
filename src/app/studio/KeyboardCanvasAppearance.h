#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The look of the drawn keyboard: its theme preset and its proportions.
// studioLight is the standalone studio's, nimboBarEmbedded the embedded one's.
enum class KeyboardCanvasAppearance { studioLight, nimboBarEmbedded };

namespace KeyboardCanvasAppearances {

inline constexpr std::array<KeyboardCanvasAppearance, 2> allCases{KeyboardCanvasAppearance::studioLight,
                                                                 KeyboardCanvasAppearance::nimboBarEmbedded};

// The case name.
QString rawValue(KeyboardCanvasAppearance appearance);
std::optional<KeyboardCanvasAppearance> fromRawValue(QStringView raw);
// The views' rule: anything but "nimboBarEmbedded" draws the studio's own look.
KeyboardCanvasAppearance fromViewValue(QStringView raw);

}  // namespace KeyboardCanvasAppearances
