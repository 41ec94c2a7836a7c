/*
 * Paints the notch outline in a Qt Quick item. Each setter ignores an equal value, otherwise it
 * signals and calls update(), which schedules the repaint that shows the new value.
 */
#include "notch/NotchShapeItem.h"

#include "notch/NotchShape.h"

#include <QPainter>

NotchShapeItem::NotchShapeItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void NotchShapeItem::setTopCornerRadius(qreal radius)
{
    if (m_top == radius)
        return;
    m_top = radius;
    emit topCornerRadiusChanged();
    update();
}

void NotchShapeItem::setBottomCornerRadius(qreal radius)
{
    if (m_bottom == radius)
        return;
    m_bottom = radius;
    emit bottomCornerRadiusChanged();
    update();
}

void NotchShapeItem::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void NotchShapeItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The path is built anew from the current bounds on each paint, so there is no cached outline
    // to invalidate.
    painter->fillPath(NotchShape::path(boundingRect(), m_top, m_bottom), m_color);
}
