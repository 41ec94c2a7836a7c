/*
 * Paints a key outline with a cross in one colour, fitted at a fixed ratio and centred in whatever
 * size the item has.
 */
#include "app/studio/SubmitKeyIcon.h"

#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/KeyboardCanvasPen.h"

#include <QPainter>

#include <algorithm>

SubmitKeyIcon::SubmitKeyIcon(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void SubmitKeyIcon::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

QRectF SubmitKeyIcon::drawingArea(const QRectF& bounds)
{
    // Width decides first, and height takes over when the result is too tall: 118 by 50 would need
    // a height of 100, so it becomes 59 by 50.
    double w = bounds.width();
    double h = w / aspectRatio;
    if (h > bounds.height()) {
        h = bounds.height();
        w = h * aspectRatio;
    }
    return {bounds.center().x() - w / 2, bounds.center().y() - h / 2, w, h};
}

double SubmitKeyIcon::lineWidth(const QRectF& area) { return 0.11 * std::min(area.width(), area.height()); }

void SubmitKeyIcon::paint(QPainter* painter)
{
    const QRectF full = drawingArea(boundingRect());
    // Taken from the full area before the inset, since the inset itself depends on it; an area 118
    // by 100 gives a line of 11.
    const double lw = lineWidth(full);
    // Keep the strokes inside the item: the shapes sit half a line in from the area's edge.
    const QRectF area = drawingArea(full.adjusted(lw / 2, lw / 2, -lw / 2, -lw / 2));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(KeyboardCanvasPaths::submitKeyCap(area), KeyboardCanvasPen::round(m_color, lw));
    QPen cross = KeyboardCanvasPen::round(m_color, lw * 0.9);
    cross.setJoinStyle(Qt::MiterJoin);
    painter->strokePath(KeyboardCanvasPaths::submitKeyX(area), cross);
}
