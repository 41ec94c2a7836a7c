/*
 * Holds a pill's size and tests whether a point lies within half the shorter side of its spine.
 */
#include "island/NimboBarCapsuleShape.h"

#include <algorithm>

void NimboBarCapsuleShape::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit shapeChanged();
}

void NimboBarCapsuleShape::setHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    emit shapeChanged();
}

bool NimboBarCapsuleShape::contains(const QPointF& point) const
{
    if (m_width <= 0 || m_height <= 0)
        return false;
    if (point.x() < 0 || point.y() < 0 || point.x() > m_width || point.y() > m_height)
        return false;
    const double radius = std::min(m_width, m_height) / 2;
    // The nearest point of the pill's spine (the segment between its end centres).
    const double cx = std::clamp(point.x(), radius, m_width - radius);
    // The radius is half the shorter side, so neither clamp range is ever reversed. In a 100 × 20
    // pill, (2, 2) is nearest to (10, 10); 64 + 64 exceeds 100, so it's outside.
    const double cy = std::clamp(point.y(), radius, m_height - radius);
    const double dx = point.x() - cx;
    const double dy = point.y() - cy;
    return dx * dx + dy * dy <= radius * radius;
}
