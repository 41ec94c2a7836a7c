/*
 * Paints one cap over the item's whole bounds, choosing between a recessed panel and a flat
 * gradient fill by the theme's flag. The corner radius is set from outside, and a changed value
 * schedules a repaint.
 */
#include "app/studio/KeyboardCanvasKeyCapItem.h"

#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/NeumorphicRecessedSurface.h"

#include <QPainter>

KeyboardCanvasKeyCapItem::KeyboardCanvasKeyCapItem(QQuickItem* parent) : KeyboardCanvasPaintedItem(parent) {}

void KeyboardCanvasKeyCapItem::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
    emit cornerRadiusChanged();
}

void KeyboardCanvasKeyCapItem::paint(QPainter* painter)
{
    const KeyboardCanvasTheme& t = theme();
    // The gradient spans these bounds, so it stretches with the cap when the item is resized.
    const QRectF bounds = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    if (t.usesNeumorphicKeyCaps)
        NeumorphicRecessedSurface::paint(*painter, bounds, m_cornerRadius, t.keyCapBaseColor, t.keyTrackStroke);
    else
        painter->fillPath(KeyboardCanvasPaths::roundedRect(bounds, m_cornerRadius), t.keyCapFill.brush(bounds));
}
