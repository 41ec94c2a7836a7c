#pragma once

#include "keyboard/OceanLightCompatibilityResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// The second generation's light-preset setting. The marquee text and the tilt flag
// stay on the computer: no keyboard command carries them.
struct OceanLightConfig {
    qint64 selectedPresetId = 1;
    double brightness = 0.85;  // fraction 0-1
    QString marqueeText;
    bool imuEnabled = true;
    bool powerSwitchEnabled = true;

    bool operator==(const OceanLightConfig&) const = default;

    // The effect byte the keyboard shows: the selected preset's compatibility
    // effect, or 00 with the power switch off.
    quint8 firmwareCompatibilityEffectIndex() const;
    // brightness × 100, halves away from zero, within 1-100.
    quint8 firmwareCompatibilityBrightness() const;
    // Preset and effect names ("关闭" with the power switch off), effect and brightness.
    OceanLightCompatibilityResult compatibilityResult() const;
    // The seven frames that put this configuration on the keyboard.
    QList<QByteArray> compatibilityCommands() const;

    // Compact JSON, keys in field order.
    QByteArray toJsonBytes() const;
    // All five keys required with their JSON types; other keys are ignored.
    static std::optional<OceanLightConfig> fromJsonBytes(const QByteArray& bytes);

    // The QML form: one entry per field, named like it.
    QVariantMap toVariantMap() const;
    // Missing or mistyped entries keep their defaults.
    static OceanLightConfig fromVariantMap(const QVariantMap& map);
};
