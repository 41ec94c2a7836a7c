/*
 * Paints a sunken panel in layers: the fill, an outline centred on the edge, then one inset rim
 * stroked twice, dark and light.
 */
#include "app/studio/NeumorphicRecessedSurface.h"

#include "app/studio/KeyboardCanvasPaths.h"
#include "app/studio/KeyboardCanvasPen.h"

#include <QLinearGradient>
#include <QPainter>

namespace NeumorphicRecessedSurface {

void paint(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& fill, const QColor& stroke)
{
    painter.save();
    const QPainterPath shape = KeyboardCanvasPaths::roundedRect(rect, cornerRadius);
    painter.fillPath(shape, fill);
    painter.strokePath(shape, KeyboardCanvasPen::line(stroke, 1));

    const QPainterPath rim = KeyboardCanvasPaths::insetRoundedRect(rect, cornerRadius, 1);
    // A gradient keeps its end colour past its end points. This one is fully transparent from the
    // centre on and the light one up to the centre, so the two strokes share a path without
    // mixing.
    QLinearGradient shade(rect.topLeft(), rect.center());
    shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.45f));
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.strokePath(rim, KeyboardCanvasPen::line(QBrush(shade), 1));
    QLinearGradient light(rect.center(), rect.bottomRight());
    light.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0));
    light.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.08f));
    painter.strokePath(rim, KeyboardCanvasPen::line(QBrush(light), 1));
    painter.restore();
}

}  // namespace NeumorphicRecessedSurface
