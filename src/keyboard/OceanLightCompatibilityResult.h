#pragma once

#include <QString>
#include <QtGlobal>

// What a light-preset write or preview put on the keyboard.
struct OceanLightCompatibilityResult {
    QString presetName;
    QString effectName;  // "关闭" when the light's power switch is off
    quint8 effectIndex = 0;
    quint8 brightness = 0;  // 1-100

    bool operator==(const OceanLightCompatibilityResult&) const = default;
};
