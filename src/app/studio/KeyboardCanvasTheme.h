#pragma once

#include "app/studio/KeyboardCanvasAppearance.h"
#include "app/studio/KeyboardCanvasFill.h"
#include "ui/QivletColorScheme.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Every colour, fill and shadow of the drawn keyboard. Two constant presets
// exist; studioLight follows the appearance in force (a pale keyboard in the light
// one, a graphite one in the dark, each with captions at 4.5:1 or more on the
// chassis and the key track, and the appearance's accent); nimboBarEmbedded is fixed.
class KeyboardCanvasTheme {
    Q_GADGET
    QML_VALUE_TYPE(keyboardCanvasTheme)
    QML_UNCREATABLE("The canvas themes are presets.")
    Q_PROPERTY(QColor chassisStroke MEMBER chassisStroke CONSTANT)
    Q_PROPERTY(QColor chassisShadowColor MEMBER chassisShadowColor CONSTANT)
    Q_PROPERTY(double chassisShadowRadius MEMBER chassisShadowRadius CONSTANT)
    Q_PROPERTY(double chassisShadowY MEMBER chassisShadowY CONSTANT)
    Q_PROPERTY(QColor innerBezelStroke MEMBER innerBezelStroke CONSTANT)
    Q_PROPERTY(QColor screwStroke MEMBER screwStroke CONSTANT)
    Q_PROPERTY(QColor screwFill MEMBER screwFill CONSTANT)
    Q_PROPERTY(QColor keyTrackFill MEMBER keyTrackFill CONSTANT)
    Q_PROPERTY(QColor keyTrackStroke MEMBER keyTrackStroke CONSTANT)
    Q_PROPERTY(QColor keyCapBaseColor MEMBER keyCapBaseColor CONSTANT)
    Q_PROPERTY(QColor keyCapShadowColor MEMBER keyCapShadowColor CONSTANT)
    Q_PROPERTY(double keyCapShadowRadius MEMBER keyCapShadowRadius CONSTANT)
    Q_PROPERTY(double keyCapShadowY MEMBER keyCapShadowY CONSTANT)
    Q_PROPERTY(QColor keyIconColor MEMBER keyIconColor CONSTANT)
    Q_PROPERTY(QColor keyLabelColor MEMBER keyLabelColor CONSTANT)
    Q_PROPERTY(QColor partLabelColor MEMBER partLabelColor CONSTANT)
    Q_PROPERTY(QColor secondaryLabelColor MEMBER secondaryLabelColor CONSTANT)
    Q_PROPERTY(QColor ledSlotFill MEMBER ledSlotFill CONSTANT)
    Q_PROPERTY(QColor accentColor MEMBER accentColor CONSTANT)
    Q_PROPERTY(QColor hotspotIdleStroke MEMBER hotspotIdleStroke CONSTANT)
    Q_PROPERTY(QColor hotspotSelectedStroke MEMBER hotspotSelectedStroke CONSTANT)
    Q_PROPERTY(QColor hotspotSelectedGlow MEMBER hotspotSelectedGlow CONSTANT)
    Q_PROPERTY(bool usesNeumorphicKeyCaps MEMBER usesNeumorphicKeyCaps CONSTANT)
public:
    KeyboardCanvasFill chassisFill;
    QColor chassisStroke;
    QColor chassisShadowColor;
    double chassisShadowRadius = 0;
    double chassisShadowY = 0;
    QColor innerBezelStroke;
    QColor screwStroke;
    QColor screwFill;
    QColor keyTrackFill;
    QColor keyTrackStroke;
    KeyboardCanvasFill keyCapFill;
    QColor keyCapBaseColor;
    QColor keyCapShadowColor;
    double keyCapShadowRadius = 0;
    double keyCapShadowY = 0;
    QColor keyIconColor;
    QColor keyLabelColor;
    QColor partLabelColor;
    QColor secondaryLabelColor;
    QColor ledSlotFill;
    QColor accentColor;
    QColor hotspotIdleStroke;
    QColor hotspotSelectedStroke;
    QColor hotspotSelectedGlow;
    bool usesNeumorphicKeyCaps = false;

    // Each built once per process (studioLight once per appearance) and shared.
    static const KeyboardCanvasTheme& studioLight(QivletColorScheme scheme);
    static const KeyboardCanvasTheme& nimboBarEmbedded();
    // The canvas's rule: nimboBarEmbedded for that appearance, studioLight otherwise.
    static const KeyboardCanvasTheme& forAppearance(KeyboardCanvasAppearance appearance, QivletColorScheme scheme);

    friend bool operator==(const KeyboardCanvasTheme&, const KeyboardCanvasTheme&) = default;
};
