#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// A sunken rounded panel: filled, outlined with a 1 pt line on its edge, with a
// dark inner rim from the top-leading corner to the centre and a faint light one
// from the centre to the bottom-trailing corner.
namespace NeumorphicRecessedSurface {

void paint(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& fill, const QColor& stroke);

}  // namespace NeumorphicRecessedSurface
