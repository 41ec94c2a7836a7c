/*
 * Builds outlines without painting them, so the caller chooses pen and brush. knurledRing and
 * submitKeyX consist of open lines that show only when stroked; the others are closed shapes that
 * can also be filled.
 */
#include "app/studio/KeyboardCanvasPaths.h"

#include <QtMath>

#include <algorithm>

namespace KeyboardCanvasPaths {

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    // A 40 by 20 rectangle with radius 15 is cut to 10, which makes a capsule.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0)
        path.addRect(rect);
    else
        path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath insetRoundedRect(const QRectF& rect, double radius, double lineWidth)
{
    const double half = lineWidth / 2;
    return roundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half));
}

QPainterPath knurledRing(const QRectF& rect)
{
    QPainterPath path;
    const QPointF c = rect.center();
    const double outer = std::min(rect.width(), rect.height()) / 2;
    const double inner = outer * 0.88;
    for (int i = 0; i < 48; ++i) {
        const double angle = 2 * M_PI * i / 48;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // A fresh moveTo for each tick starts a new subpath; without it the ticks would be joined
        // up.
        path.moveTo(c + direction * inner);
        path.lineTo(c + direction * outer);
    }
    return path;
}

QPainterPath chevron(const QRectF& rect, ChevronDirection direction)
{
    const double w = rect.width();
    const double h = rect.height();
    QPolygonF points;
    switch (direction) {
    case ChevronDirection::up:
        points = {{w / 2, 0}, {w, h}, {0, h}};
        break;
    case ChevronDirection::down:
        points = {{w / 2, h}, {w, 0}, {0, 0}};
        break;
    case ChevronDirection::left:
        points = {{0, h / 2}, {w, h}, {w, 0}};
        break;
    case ChevronDirection::right:
        points = {{w, h / 2}, {0, h}, {0, 0}};
        break;
    }
    QPainterPath path;
    path.addPolygon(points);
    // addPolygon leaves the outline open, so the last side has to be closed for a stroke to cover
    // it.
    path.closeSubpath();
    return path;
}

QPainterPath submitKeyCap(const QRectF& rect)
{
    // Maps fractions of the rectangle to its coordinates, origin included: x = 0.5 in a rectangle
    // at 10 and 40 wide gives 30.
    const auto at = [&rect](double x, double y) {
        return QPointF(rect.x() + x * rect.width(), rect.y() + y * rect.height());
    };
    QPainterPath path;
    path.moveTo(at(0.96, 0.06));
    path.lineTo(at(0.34, 0.06));
    path.lineTo(at(0.04, 0.5));
    path.lineTo(at(0.34, 0.94));
    path.lineTo(at(0.96, 0.94));
    path.closeSubpath();
    return path;
}

QPainterPath submitKeyX(const QRectF& rect)
{
    const auto at = [&rect](double x, double y) {
        return QPointF(rect.x() + x * rect.width(), rect.y() + y * rect.height());
    };
    QPainterPath path;
    path.moveTo(at(0.46, 0.3));
    path.lineTo(at(0.78, 0.7));
    path.moveTo(at(0.78, 0.3));
    path.lineTo(at(0.46, 0.7));
    return path;
}

}  // namespace KeyboardCanvasPaths
