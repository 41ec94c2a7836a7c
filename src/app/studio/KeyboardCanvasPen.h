#pragma once

#include <QBrush>
#include <QPen>

// The pens of the drawn keyboard: butt caps, mitred joins with a limit of 10, no dash.
namespace KeyboardCanvasPen {

QPen line(const QBrush& brush, double width);
// Round caps and joins, for the icon strokes.
QPen round(const QBrush& brush, double width);

}  // namespace KeyboardCanvasPen
