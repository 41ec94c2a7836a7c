#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// A blurred shadow of a shape, painted under it: the small shadows inside the
// module drawings, which are too many and too small for a shadow layer each.
namespace KeyboardCanvasSoftShadow {

void paint(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius, QPointF offset);

}  // namespace KeyboardCanvasSoftShadow
