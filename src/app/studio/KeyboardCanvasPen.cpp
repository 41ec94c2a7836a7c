/*
 * Builds solid pens for canvas strokes: one keeps ends and corners sharp, the other rounds both.
 */
#include "app/studio/KeyboardCanvasPen.h"

namespace KeyboardCanvasPen {

QPen line(const QBrush& brush, double width)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QPen round(const QBrush& brush, double width)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

}  // namespace KeyboardCanvasPen
