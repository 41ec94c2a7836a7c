/*
 * Traces the outline from the top left corner down the left side, along the bottom, up the right
 * side and back along the top edge.
 */
#include "notch/NotchShape.h"

QPainterPath NotchShape::path(const QRectF& rect, qreal topCornerRadius, qreal bottomCornerRadius)
{
    const qreal t = topCornerRadius;
    const qreal b = bottomCornerRadius;
    const qreal minX = rect.left();
    const qreal maxX = rect.right();
    const qreal minY = rect.top();
    const qreal maxY = rect.bottom();
    QPainterPath path;
    path.moveTo(minX, minY);
    path.quadTo(minX + t, minY, minX + t, minY + t);
    path.lineTo(minX + t, maxY - b);
    path.quadTo(minX + t, maxY, minX + t + b, maxY);
    // In a rect 200 wide with T 15 and B 20, this edge runs from x = 35 to x = 165.
    path.lineTo(maxX - t - b, maxY);
    path.quadTo(maxX - t, maxY, maxX - t, maxY - b);
    path.lineTo(maxX - t, minY + t);
    path.quadTo(maxX - t, minY, maxX, minY);
    path.lineTo(minX, minY);
    return path;
}
