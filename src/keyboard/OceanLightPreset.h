#pragma once

#include "keyboard/LightEffectStyle.h"
#include "keyboard/OceanLightAnimationKind.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

// One of the ten fixed light presets of the second keyboard generation. Only its id
// is ever stored.
struct OceanLightPreset {
    qint64 id = 1;
    QString name;
    QList<QColor> previewColors;  // three, in palette order
    OceanLightAnimationKind animationKind = OceanLightAnimationKind::flow;

    bool operator==(const OceanLightPreset&) const = default;

    // The ten presets, ids 1-10 in order.
    static const QList<OceanLightPreset>& all();
    // The preset with that id; preset 1 for an id that matches none.
    static const OceanLightPreset& preset(qint64 id);

    // The existing firmware effect that stands in for this preset on the keyboard.
    LightEffectStyle firmwareCompatibilityEffect() const;
    QString firmwareCompatibilityEffectName() const;
};
