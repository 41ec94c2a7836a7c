/*
 * Fills in the canvas themes and hands out one shared instance of each. forAppearance chooses
 * between them: the embedded theme, or the studio theme for the colour scheme. Each make function
 * runs once, on first request, and its result is kept for the rest of the program, so the returned
 * references stay valid. All three make functions assign the same fields; a field added to the
 * theme needs a value in each.
 */
#include "app/studio/KeyboardCanvasTheme.h"

#include "ui/QivletSystemColors.h"

namespace {

QColor themeBlack(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
QColor themeWhite(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
QColor themeRgb(double r, double g, double b, double opacity = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(opacity));
}
QColor themeWithOpacity(QColor color, double opacity)
{
    // Multiplies the alpha the colour already has, so a translucent accent stays proportionally
    // fainter. There is no clamp, so opacity has to stay within 0 to 1.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The studio's keyboard in the light appearance: a pale chassis with white caps.
// Its captions are dark enough to read at 4.5:1 on the chassis and on the key track.
KeyboardCanvasTheme makeStudioLight(QivletColorScheme scheme)
{
    // Translucent black takes on the surface beneath it: over pure white, 0.62 comes out as a grey
    // of 0.38. Key labels and secondary labels share this value.
    const QColor secondary = themeBlack(0.62);
    const QColor accent = QivletSystemColors::resolve(QStringLiteral("accent"), scheme);
    KeyboardCanvasTheme t;
    t.chassisFill = KeyboardCanvasFill::linear(themeWhite(0.95), themeRgb(0.92, 0.95, 0.98),
                                               KeyboardCanvasFill::Direction::topLeadingToBottomTrailing);
    t.chassisStroke = themeBlack(0.10);
    t.chassisShadowColor = themeBlack(0.08);
    t.chassisShadowRadius = 18;
    t.chassisShadowY = 14;
    t.innerBezelStroke = themeBlack(0.06);
    t.screwStroke = themeBlack(0.14);
    t.screwFill = themeWhite(0.40);
    t.keyTrackFill = themeBlack(0.035);
    t.keyTrackStroke = Qt::transparent;
    t.keyCapFill = KeyboardCanvasFill::linear(themeWhite(1), themeRgb(0.95, 0.96, 0.98), KeyboardCanvasFill::Direction::topToBottom);
    t.keyCapBaseColor = themeWhite(1);
    t.keyCapShadowColor = themeBlack(0.12);
    t.keyCapShadowRadius = 10;
    t.keyCapShadowY = 4;
    t.keyIconColor = themeBlack(0.88);
    t.keyLabelColor = secondary;
    t.partLabelColor = themeBlack(0.72);
    t.secondaryLabelColor = secondary;
    t.ledSlotFill = themeBlack(0.12);
    t.accentColor = accent;
    t.hotspotIdleStroke = themeBlack(0.015);
    // Selection uses the accent twice, at its own opacity for the stroke and at 0.18 of that for
    // the glow.
    t.hotspotSelectedStroke = accent;
    t.hotspotSelectedGlow = themeWithOpacity(accent, 0.18);
    t.usesNeumorphicKeyCaps = false;
    return t;
}

// The same keyboard in the dark appearance: a graphite chassis, dark caps, light
// icons, and captions light enough to read at 4.5:1 on it.
KeyboardCanvasTheme makeStudioDark()
{
    const QColor secondary = themeWhite(0.66);
    // The scheme is fixed to Dark because this function builds only the dark variant;
    // makeStudioLight takes it as a parameter.
    const QColor accent = QivletSystemColors::resolve(QStringLiteral("accent"), QivletColorScheme::Dark);
    KeyboardCanvasTheme t;
    t.chassisFill = KeyboardCanvasFill::linear(themeRgb(0.20, 0.21, 0.23), themeRgb(0.15, 0.16, 0.18),
                                               KeyboardCanvasFill::Direction::topLeadingToBottomTrailing);
    // Outlines, screws and the key track use translucent white here, since black would hardly show
    // on graphite; the shadows and the LED slot stay black.
    t.chassisStroke = themeWhite(0.10);
    t.chassisShadowColor = themeBlack(0.35);
    t.chassisShadowRadius = 18;
    t.chassisShadowY = 14;
    t.innerBezelStroke = themeWhite(0.06);
    t.screwStroke = themeWhite(0.16);
    t.screwFill = themeWhite(0.06);
    t.keyTrackFill = themeWhite(0.04);
    t.keyTrackStroke = Qt::transparent;
    t.keyCapFill = KeyboardCanvasFill::linear(themeRgb(0.27, 0.28, 0.30), themeRgb(0.22, 0.23, 0.25),
                                              KeyboardCanvasFill::Direction::topToBottom);
    // A single flat colour that lies between the two ends of the gradient above.
    t.keyCapBaseColor = themeRgb(0.25, 0.26, 0.28);
    t.keyCapShadowColor = themeBlack(0.35);
    t.keyCapShadowRadius = 10;
    t.keyCapShadowY = 4;
    t.keyIconColor = themeWhite(0.92);
    t.keyLabelColor = secondary;
    t.partLabelColor = themeWhite(0.80);
    t.secondaryLabelColor = secondary;
    t.ledSlotFill = themeBlack(0.30);
    t.accentColor = accent;
    t.hotspotIdleStroke = themeWhite(0.03);
    t.hotspotSelectedStroke = accent;
    t.hotspotSelectedGlow = themeWithOpacity(accent, 0.18);
    t.usesNeumorphicKeyCaps = false;
    return t;
}

KeyboardCanvasTheme makeNimboBarEmbedded()
{
    // One colour serves the screws, the key track and the caps, so fill alone does not set a cap
    // off from its track.
    const QColor well = themeRgb(0.047, 0.063, 0.078);
    const QColor blue = themeRgb(0.337, 0.761, 1.0);
    KeyboardCanvasTheme t;
    t.chassisFill = KeyboardCanvasFill::solid(themeRgb(0.067, 0.086, 0.106));
    t.chassisStroke = themeWhite(0.08);
    t.chassisShadowColor = themeBlack(0.25);
    t.chassisShadowRadius = 8;
    t.chassisShadowY = 4;
    t.innerBezelStroke = themeWhite(0.06);
    t.screwStroke = themeWhite(0.12);
    t.screwFill = well;
    t.keyTrackFill = well;
    t.keyTrackStroke = themeWhite(0.07);
    t.keyCapFill = KeyboardCanvasFill::solid(well);
    t.keyCapBaseColor = well;
    // A transparent colour with zero radius and offset gives the caps no drop shadow; this is also
    // the one theme that sets usesNeumorphicKeyCaps.
    t.keyCapShadowColor = Qt::transparent;
    t.keyCapShadowRadius = 0;
    t.keyCapShadowY = 0;
    t.keyIconColor = themeRgb(0.953, 0.965, 0.98);
    t.keyLabelColor = themeRgb(0.651, 0.686, 0.729);
    t.partLabelColor = themeRgb(0.651, 0.686, 0.729);
    t.secondaryLabelColor = themeRgb(0.435, 0.471, 0.514);
    t.ledSlotFill = themeBlack(0.35);
    t.accentColor = blue;
    t.hotspotIdleStroke = themeWhite(0.06);
    t.hotspotSelectedStroke = blue;
    t.hotspotSelectedGlow = themeWithOpacity(blue, 0.22);
    t.usesNeumorphicKeyCaps = true;
    return t;
}

}  // namespace

const KeyboardCanvasTheme& KeyboardCanvasTheme::studioLight(QivletColorScheme scheme)
{
    // Both variants are built on the first call, whichever scheme is asked for, and each keeps the
    // accent it resolved then.
    static const KeyboardCanvasTheme light = makeStudioLight(QivletColorScheme::Light);
    static const KeyboardCanvasTheme dark = makeStudioDark();
    return scheme == QivletColorScheme::Dark ? dark : light;
}

const KeyboardCanvasTheme& KeyboardCanvasTheme::nimboBarEmbedded()
{
    static const KeyboardCanvasTheme theme = makeNimboBarEmbedded();
    return theme;
}

const KeyboardCanvasTheme& KeyboardCanvasTheme::forAppearance(KeyboardCanvasAppearance appearance,
                                                              QivletColorScheme scheme)
{
    // The embedded theme ignores scheme, so it stays the same in light and dark.
    return appearance == KeyboardCanvasAppearance::nimboBarEmbedded ? nimboBarEmbedded() : studioLight(scheme);
}
