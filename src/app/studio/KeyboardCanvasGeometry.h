#pragma once

#include "app/studio/KeyboardCanvasAppearance.h"
#include "studio/DeviceGeneration.h"
#include "studio/QivletStudioPart.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where everything of the drawn keyboard goes. Positions and sizes are laid out
// on a design grid DW units wide (109 for studioLight, 122 for nimboBarEmbedded)
// and 54 high, origin top-left, and scaled to the frame; corner radii, line
// widths and insets are fixed in points. Rectangles in points are relative to
// the frame's top-left corner.
class KeyboardCanvasGeometry {
public:
    static constexpr double designHeight = 54;
    static constexpr double chassisRadius = 24;
    static constexpr double chassisLineWidth = 1.2;
    static constexpr double innerBezelRadius = 18;
    static constexpr double innerBezelInset = 12;
    static constexpr double lineWidth = 1;
    static constexpr double screwLineWidth = 1.2;
    static constexpr double sideSlotRadius = 10;
    static constexpr double keyTrackRadius = 16;
    static constexpr double hotspotRadius = 14;
    static constexpr double selectedOutlineWidth = 2;
    static constexpr double idleOutlineWidth = 1;
    static constexpr double dirtyDotDiameter = 8;
    static constexpr double dirtyDotInset = 8;
    static constexpr double glowRadius = 6;
    static constexpr double pressedScale = 0.88;

    // The sizes inside a key hotspot of kw by kh points.
    struct KeyLabel {
        double spacing;
        QSizeF cap;
        double capRadius;
        double iconSize;
        double captionPixelSize;
    };
    // The mode key's, in its w by h rectangle.
    struct ModeKeyLabel {
        double spacing;
        QSizeF cap;
        double capRadius;
        double symbolSize;
        double captionPixelSize;
    };
    // The lever's: the switch (track) and the knob inside it, relative to the switch.
    struct LeverLabel {
        double spacing;
        QSizeF track;
        double trackRadius;
        QRectF knob;
        double knobDotDiameter;
        double captionPixelSize;
    };
    // The magnetic base's square of side s and its caption; bleed is the room its
    // drawing takes around the square for the shadows.
    struct MagneticBaseLabel {
        double side;
        double bleed;
        double spacing;
        double chromeRadius;
        double captionPixelSize;
    };

    KeyboardCanvasGeometry(KeyboardCanvasAppearance appearance, DeviceGeneration generation, QSizeF frame);

    static double designWidth(KeyboardCanvasAppearance appearance);
    // The frame in the offered space: as large as the proportions DW:54 allow,
    // centred both ways.
    static QRectF fit(KeyboardCanvasAppearance appearance, QSizeF offered);

    KeyboardCanvasAppearance appearance() const { return m_appearance; }
    DeviceGeneration generation() const { return m_generation; }
    QSizeF frame() const { return m_frame; }
    // Points per design unit (the same both ways).
    double unit() const;
    QRectF toPoints(const QRectF& design) const;

    QRectF chassis() const;
    QRectF innerBezel() const;
    // Top-left, top-right, bottom-left, bottom-right.
    QList<QRectF> screws() const;
    std::optional<QRectF> sideSlot() const;
    QRectF keyTrack() const;

    // The hotspot of a part, none for a part the generation does not draw.
    std::optional<QRectF> hotspot(QivletStudioPart part) const;
    // The first generation's mode key, which stands for no part.
    std::optional<QRectF> modeKey() const;

    // The same rectangles in design units.
    static std::optional<QRectF> designHotspot(QivletStudioPart part, KeyboardCanvasAppearance appearance,
                                               DeviceGeneration generation);
    static std::optional<QRectF> designModeKey(DeviceGeneration generation);
    static QRectF designKeyTrack(KeyboardCanvasAppearance appearance, DeviceGeneration generation);

    // A caption's least room from the hotspot's edge, so that the selection ring
    // (drawn inside the edge, with rounded corners) never crosses it.
    static constexpr double captionClearance = selectedOutlineWidth + 3;

    // The key's sizes. A caption below `captionFloor` pixels is raised to it (the
    // studio's: the interface's small text), and then the cap gives up the height
    // that the caption's line of `captionLine` pixels needs, so that cap, spacing
    // and caption stay `captionClearance` inside the hotspot above and below.
    static KeyLabel keyLabel(QSizeF key, double captionFloor = 0, double captionLine = 0);
    // The captions of the others are raised to `captionFloor` likewise.
    static ModeKeyLabel modeKeyLabel(QSizeF key, double captionFloor = 0);
    // The knob is up exactly when the caption is "自动批准". With the caption's line of
    // `captionLine` pixels given, the spacing gives up what switch, spacing and line
    // would take past the lever's height (a small canvas), so the caption stays inside it.
    static LeverLabel leverLabel(QSizeF lever, const QString& switchTitle, double captionFloor = 0, double captionLine = 0);
    static MagneticBaseLabel magneticBaseLabel(QSizeF base, double captionFloor = 0);

private:
    KeyboardCanvasAppearance m_appearance;
    DeviceGeneration m_generation;
    QSizeF m_frame;
};
