#pragma once

#include <QPainterPath>
#include <QRectF>

// The outline of the notch: a band that hangs from the top edge of `rect` (y grows
// downwards), meets that edge in two concave flares of `topCornerRadius` and ends in two
// convex bottom corners of `bottomCornerRadius`. The corners are quadratic curves whose
// control point is the corner of their square. The radii are taken as they are: a rect
// narrower than 2 × (T + B) makes the bottom run backwards and the outline cross itself.
struct NotchShape {
    qreal topCornerRadius = 0;
    qreal bottomCornerRadius = 0;

    QPainterPath path(const QRectF& rect) const { return path(rect, topCornerRadius, bottomCornerRadius); }
    static QPainterPath path(const QRectF& rect, qreal topCornerRadius, qreal bottomCornerRadius);

    bool operator==(const NotchShape&) const = default;
};
