#pragma once

#include "keyboard/IDEState.h"
#include "keyboard/LightEffectStyle.h"
#include "studio/LightBarPreviewState.h"

#include <QColor>
#include <QList>

#include <optional>
#include <utility>

// The first generation's light bar on the drawn keyboard: which effect and base
// colour it shows, and the colour of each LED at a moment. Pure functions: every
// frame follows from the inputs and the absolute time alone.
class KeyboardCanvasLightBar {
public:
    static constexpr int ledCount = 10;

    // Both created once, sRGB, opaque.
    static const QColor& firmwareRed();
    static const QColor& firmwareBlue();
    // Every LED of the effect off: system grey at opacity 0.15.
    static QColor offGrey();

    // The keyboard's reported light mode 0-6 to its effect; any other value is off.
    static LightEffectStyle lightModeToEffect(int lightMode);
    // What the first-generation firmware shows for a light state in a mode with the
    // lever at switchState: off and red in any mode but the first or without a state.
    static std::pair<LightEffectStyle, QColor> firmwareLEDState(std::optional<IDEState> ideState, int modeData,
                                                                int switchState);
    // The bar's effect and base colour: the live light mode when there is one (blue
    // only for live state preToolUse with the lever off automatic), else the
    // firmware's answer for the preview state in the edited mode.
    static std::pair<LightEffectStyle, QColor> look(std::optional<int> liveLightMode,
                                                    std::optional<int> liveIDEStateValue,
                                                    LightBarPreviewState lightBarPreview, int mode, int switchState);
    // Exactly max(count, 0) colours, left to right, at time t in seconds.
    static QList<QColor> ledColors(LightEffectStyle effect, double time, int count, const QColor& baseColor);
};
