/*
 * Keeps the shadow's parameters and works out how far it reaches beyond its shape. Setters that
 * really change a value end in changed(), which schedules a repaint and notifies QML, so the
 * margins bound to reach follow.
 */
#include "ui/ShadowItem.h"

#include "ui/SoftShadowPicture.h"

#include <algorithm>
#include <cmath>

ShadowItem::ShadowItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ShadowItem::changed()
{
    update();
    emit shadowChanged();
}

void ShadowItem::setNumber(qreal& field, qreal value)
{
    // qFuzzyCompare is unreliable when one value is 0, the default here, hence the shift by 1.
    if (qFuzzyCompare(field + 1, value + 1))
        return;
    field = value;
    changed();
}

void ShadowItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

int ShadowItem::reach() const
{
    const double offset = std::max(std::abs(m_horizontalOffset), std::abs(m_verticalOffset));
    // Blur reach 5 with offsets 0 and -2.5 gives 5 + 3 = 8, used on all four sides so the shape
    // stays centred.
    return SoftShadowPicture::reach(m_radius) + int(std::ceil(offset));
}

QRectF ShadowItem::shape() const
{
    const int standOut = reach();
    // Undoes the margins: with reach 8, an item of 116 × 56 holds a shape of 100 × 40.
    return boundingRect().adjusted(standOut, standOut, -standOut, -standOut);
}
