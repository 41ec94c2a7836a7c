#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// The light bar's seventeen effects, in picker order. The raw value is the case name.
enum class LightEffectStyle {
    off,
    middleLight,
    singleMove,
    breathing,
    rainbowMove,
    rainbowWave,
    rainbowWaveSlow,
    typingRipple,
    comet,
    scanBar,
    pulseCenter,
    warningBlink,
    successSweep,
    blueThinking,
    lowBattery,
    chargingFlow,
    approvalWait,
};

namespace LightEffectStyles {

inline constexpr std::array<LightEffectStyle, 17> allCases{
    LightEffectStyle::off,          LightEffectStyle::middleLight,  LightEffectStyle::singleMove,
    LightEffectStyle::breathing,    LightEffectStyle::rainbowMove,  LightEffectStyle::rainbowWave,
    LightEffectStyle::rainbowWaveSlow, LightEffectStyle::typingRipple, LightEffectStyle::comet,
    LightEffectStyle::scanBar,      LightEffectStyle::pulseCenter,  LightEffectStyle::warningBlink,
    LightEffectStyle::successSweep, LightEffectStyle::blueThinking, LightEffectStyle::lowBattery,
    LightEffectStyle::chargingFlow, LightEffectStyle::approvalWait};

QString rawValue(LightEffectStyle effect);
std::optional<LightEffectStyle> fromRawValue(QStringView raw);

// The user-facing name ("整条呼吸").
QString title(LightEffectStyle effect);

// The effect code of the keyboard's light commands; not the case's position.
quint8 firmwareEffectByte(LightEffectStyle effect);

}  // namespace LightEffectStyles
