/*
 * Paints the fixed parts back to front, so the key track lands on top of the chassis and its
 * outlines. A paint starts by building a KeyboardCanvasGeometry from the theme's appearance, the
 * stored generation and the item's current size, then takes rectangles from it and colours from
 * the theme. The generation setter stores the value and schedules that repaint.
 */
#include "app/studio/KeyboardCanvasFrameItem.h"

#include "app/studio/KeyboardCanvasGeometry.h"
#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/KeyboardCanvasPen.h"
#include "app/studio/NeumorphicRecessedSurface.h"

#include <QPainter>

KeyboardCanvasFrameItem::KeyboardCanvasFrameItem(QQuickItem* parent) : KeyboardCanvasPaintedItem(parent) {}

void KeyboardCanvasFrameItem::setDeviceGenerationValue(const QString& value)
{
    // Only "zv1" is the first generation.
    const DeviceGeneration generation = value == QStringLiteral("zv1") ? DeviceGeneration::zv1 : DeviceGeneration::zv2;
    // Compared after parsing, so going from "zv2" to an unknown string counts as no change: no
    // repaint, no signal.
    if (generation == m_generation)
        return;
    m_generation = generation;
    update();
    emit deviceGenerationChanged();
}

void KeyboardCanvasFrameItem::paint(QPainter* painter)
{
    using G = KeyboardCanvasGeometry;
    const KeyboardCanvasTheme& t = theme();
    const G geometry(appearance(), m_generation, size());
    painter->setRenderHint(QPainter::Antialiasing);

    const QRectF chassis = geometry.chassis();
    painter->fillPath(KeyboardCanvasPaths::roundedRect(chassis, G::chassisRadius), t.chassisFill.brush(chassis));
    // The chassis edge is also the item's edge, so a stroke centred on it would lose its outer
    // half; the inset path keeps the outline inside.
    painter->strokePath(KeyboardCanvasPaths::insetRoundedRect(chassis, G::chassisRadius, G::chassisLineWidth),
                        KeyboardCanvasPen::line(t.chassisStroke, G::chassisLineWidth));

    painter->strokePath(KeyboardCanvasPaths::roundedRect(geometry.innerBezel(), G::innerBezelRadius),
                        KeyboardCanvasPen::line(t.innerBezelStroke, G::lineWidth));

    for (const QRectF& screw : geometry.screws()) {
        QPainterPath disc;
        disc.addEllipse(screw);
        painter->fillPath(disc, t.screwFill);
        painter->strokePath(disc, KeyboardCanvasPen::line(t.screwStroke, G::screwLineWidth));
    }

    // Empty for the second generation, which then gets no slot.
    if (const auto slot = geometry.sideSlot())
        painter->strokePath(KeyboardCanvasPaths::roundedRect(*slot, G::sideSlotRadius),
                            KeyboardCanvasPen::line(t.chassisStroke, G::lineWidth));

    const QRectF track = geometry.keyTrack();
    // The recessed surface takes a stroke colour as well; the flat track is a plain fill without
    // outline.
    if (t.usesNeumorphicKeyCaps)
        NeumorphicRecessedSurface::paint(*painter, track, G::keyTrackRadius, t.keyTrackFill, t.keyTrackStroke);
    else
        painter->fillPath(KeyboardCanvasPaths::roundedRect(track, G::keyTrackRadius), t.keyTrackFill);
}
