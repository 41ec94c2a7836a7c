/*
 * Computes the keyboard's rectangles and label sizes as pure functions of appearance, generation
 * and frame size. The static design functions choose rectangles in grid units, and the members of
 * a constructed object scale them to the frame through toPoints(). fit() comes first in that
 * chain: it finds the frame whose size is then given to the constructor. The label functions stand
 * apart from the grid, since they take a size already in points and split it by fixed ratios.
 * Nothing is cached or changed after construction.
 */
#include "app/studio/KeyboardCanvasGeometry.h"

#include <algorithm>

namespace {

QRectF centred(double cx, double cy, double w, double h) { return {cx - w / 2, cy - h / 2, w, h}; }

bool embedded(KeyboardCanvasAppearance appearance) { return appearance == KeyboardCanvasAppearance::nimboBarEmbedded; }

}  // namespace

KeyboardCanvasGeometry::KeyboardCanvasGeometry(KeyboardCanvasAppearance appearance, DeviceGeneration generation,
                                               QSizeF frame)
    : m_appearance(appearance), m_generation(generation), m_frame(frame)
{
}

double KeyboardCanvasGeometry::designWidth(KeyboardCanvasAppearance appearance) { return embedded(appearance) ? 122 : 109; }

QRectF KeyboardCanvasGeometry::fit(KeyboardCanvasAppearance appearance, QSizeF offered)
{
    // The narrower limit wins. With 436 by 300 offered to studioLight, the height would allow
    // about 605.6 of width, so w stays 436, h becomes 436 * 54 / 109 = 216 and the frame starts at
    // (0, 42). A negative offer is held at 0, giving an empty frame rather than an inverted one.
    const double aspect = designWidth(appearance) / designHeight;
    const double w = std::max(0.0, std::min(offered.height() * aspect, offered.width()));
    const double h = w / aspect;
    return centred(offered.width() / 2, offered.height() / 2, w, h);
}

// Uses the width alone, which matches the vertical scale as long as the frame came from fit(): 436
// / 109 = 4.
double KeyboardCanvasGeometry::unit() const { return m_frame.width() / designWidth(m_appearance); }

QRectF KeyboardCanvasGeometry::toPoints(const QRectF& design) const
{
    // The two axes scale separately, so a frame with other proportions stretches the drawing
    // instead of leaving a margin.
    const double sx = m_frame.width() / designWidth(m_appearance);
    const double sy = m_frame.height() / designHeight;
    return {design.x() * sx, design.y() * sy, design.width() * sx, design.height() * sy};
}

QRectF KeyboardCanvasGeometry::chassis() const { return {QPointF(0, 0), m_frame}; }

QRectF KeyboardCanvasGeometry::innerBezel() const
{
    // The inset is in points and does not shrink with the frame: 436 by 216 leaves a bezel of 412
    // by 192.
    return chassis().adjusted(innerBezelInset, innerBezelInset, -innerBezelInset, -innerBezelInset);
}

QList<QRectF> KeyboardCanvasGeometry::screws() const
{
    // Measured from the right edge, so the screws follow the wider grid: x is 103.5 on 109 units
    // and 116.5 on 122.
    const double right = designWidth(m_appearance) - 5.5;
    constexpr double d = 3.6;
    return {toPoints(centred(5.5, 5.5, d, d)), toPoints(centred(right, 5.5, d, d)),
            toPoints(centred(5.5, 48.5, d, d)), toPoints(centred(right, 48.5, d, d))};
}

std::optional<QRectF> KeyboardCanvasGeometry::sideSlot() const
{
    if (m_generation != DeviceGeneration::zv1)
        return std::nullopt;
    return toPoints(centred(3.8, 28, 4.2, 12));
}

QRectF KeyboardCanvasGeometry::designKeyTrack(KeyboardCanvasAppearance appearance, DeviceGeneration generation)
{
    // The first generation's track is the same in both appearances; the second's is narrower when
    // embedded, ending at 75.5 instead of 80.5.
    if (generation == DeviceGeneration::zv1)
        return centred(43.8, 38.5, 67, 21);
    return embedded(appearance) ? centred(42.5, 38.5, 66, 21) : centred(44.5, 38.5, 72, 21);
}

QRectF KeyboardCanvasGeometry::keyTrack() const { return toPoints(designKeyTrack(m_appearance, m_generation)); }

std::optional<QRectF> KeyboardCanvasGeometry::designHotspot(QivletStudioPart part, KeyboardCanvasAppearance appearance,
                                                            DeviceGeneration generation)
{
    const bool first = generation == DeviceGeneration::zv1;
    const bool wide = embedded(appearance);
    // Keys stand at a constant pitch, with a gap of 0.8 units in the first generation and 1 in the
    // second. For index 3 the second generation gives x = 9.5 + 48 = 57.5, so the row ends at
    // 72.5, inside both of its key tracks.
    const auto key = [first](int index) {
        return first ? QRectF(10.2 + 17 * index, 29.2, 16.2, 16.8) : QRectF(9.5 + 16 * index, 29.2, 15, 16.8);
    };
    switch (part) {
    case QivletStudioPart::lightBar:
        if (first)
            return QRectF(10.2, 7.7, 56.3, 8.6);
        // The bar widens with the embedded grid and still ends left of the display: 77.5 against
        // 83.8, or 66 against 71.3 in the studio.
        return QRectF(9.5, 7.7, wide ? 68 : 56.5, 10.8);
    case QivletStudioPart::oledDisplay:
        return QRectF(wide ? 83.8 : 71.3, 7.7, 24.2, 13.4);
    case QivletStudioPart::key1:
        return key(0);
    case QivletStudioPart::key2:
        return key(1);
    case QivletStudioPart::key3:
        return key(2);
    case QivletStudioPart::key4:
        return key(3);
    case QivletStudioPart::toggleSwitch:
        if (!first)
            return std::nullopt;
        return QRectF(87.8, 35.6, 6.8, 10.6);
    case QivletStudioPart::magneticPort:
        if (first)
            return std::nullopt;
        return QRectF(wide ? 88 : 75.5, 27.8, 20, 20);
    }
    // Reached by a part value without a case above, which is treated as not drawn.
    return std::nullopt;
}

std::optional<QRectF> KeyboardCanvasGeometry::designModeKey(DeviceGeneration generation)
{
    if (generation != DeviceGeneration::zv1)
        return std::nullopt;
    return QRectF(78.9, 40.9, 8, 10.2);
}

std::optional<QRectF> KeyboardCanvasGeometry::hotspot(QivletStudioPart part) const
{
    if (const auto design = designHotspot(part, m_appearance, m_generation))
        return toPoints(*design);
    return std::nullopt;
}

std::optional<QRectF> KeyboardCanvasGeometry::modeKey() const
{
    if (const auto design = designModeKey(m_generation))
        return toPoints(*design);
    return std::nullopt;
}

KeyboardCanvasGeometry::KeyLabel KeyboardCanvasGeometry::keyLabel(QSizeF key, double captionFloor, double captionLine)
{
    const double kw = key.width();
    const double kh = key.height();
    // Ratios of the key's own size; the icon and caption follow the height, the corner radius the
    // width. These values stand unchanged when the caption already reaches the floor, as with the
    // default floor of 0.
    KeyLabel label{kh * 0.07, QSizeF(kw * 0.8, kh * 0.76), kw * 0.18, kh * 0.24, kh * 0.11};
    if (label.captionPixelSize >= captionFloor)
        return label;
    label.captionPixelSize = captionFloor;
    const double room = kh - 2 * captionClearance - label.spacing - std::max(captionLine, captionFloor);
    // The cap can shrink but not grow, and stops at 0 when the key is too small for its caption.
    label.cap.setHeight(std::clamp(room, 0.0, label.cap.height()));
    // A lower cap must not keep a radius above half its height, nor an icon that fills it, so both
    // are limited again after the height is settled.
    label.capRadius = std::min(label.capRadius, label.cap.height() / 2);
    label.iconSize = std::min(label.iconSize, label.cap.height() * 0.55);
    return label;
}

KeyboardCanvasGeometry::ModeKeyLabel KeyboardCanvasGeometry::modeKeyLabel(QSizeF key, double captionFloor)
{
    const double w = key.width();
    const double h = key.height();
    return {h * 0.08, QSizeF(w * 0.78, h * 0.5), w * 0.2, h * 0.18, std::max(captionFloor, h * 0.1)};
}

KeyboardCanvasGeometry::LeverLabel KeyboardCanvasGeometry::leverLabel(QSizeF lever, const QString& switchTitle,
                                                                       double captionFloor, double captionLine)
{
    const double w = lever.width();
    const double h = lever.height();
    const QSizeF track(w * 0.58, h * 0.78);
    const QSizeF knob(w * 0.36, h * 0.65);
    // The raised knob starts above the switch: for a lever 100 high its top is at -8, otherwise at
    // 12. Callers that draw it need room for the negative offset.
    const double knobY = switchTitle == QStringLiteral("自动批准") ? h * -0.08 : h * 0.12;
    // With a lever 100 high the switch takes 78, so a line of 18 leaves a spacing of 4, a line of
    // 10 is held at 6 and a line of 30 gives 0. Without a line height the spacing is 6.
    const double spacing = captionLine > 0 ? std::clamp(h - track.height() - captionLine, 0.0, 6.0) : 6.0;
    return {spacing, track, w * 0.18, QRectF(QPointF((track.width() - knob.width()) / 2, knobY), knob), w * 0.28,
            std::max(captionFloor, h * 0.12)};
}

KeyboardCanvasGeometry::MagneticBaseLabel KeyboardCanvasGeometry::magneticBaseLabel(QSizeF base, double captionFloor)
{
    // The shorter side keeps the base square. Its bleed has a minimum of 4 points, which applies
    // up to a side of 40.
    const double s = std::min(base.width(), base.height());
    return {s, std::max(4.0, s * 0.1), base.height() * 0.05, s * 0.2, std::max({9.0, captionFloor, base.height() * 0.11})};
}
