/*
 * Turns a fill into a QBrush whose gradient is anchored to the given bounds, so shapes of
 * different bounds need a brush of their own.
 */
#include "app/studio/KeyboardCanvasFill.h"

#include <QLinearGradient>

QBrush KeyboardCanvasFill::brush(const QRectF& bounds) const
{
    if (direction == Direction::solid)
        return QBrush(from);
    const QPointF end = direction == Direction::topToBottom ? bounds.bottomLeft() : bounds.bottomRight();
    QLinearGradient gradient(bounds.topLeft(), end);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return QBrush(gradient);
}
