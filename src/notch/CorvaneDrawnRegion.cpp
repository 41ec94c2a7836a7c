/*
 * Keeps one item's outline known to the panel whose scene it is in. Entering a scene registers the
 * item if the window is a CorvanePanel; leaving it or being destroyed takes the item off again.
 * Changes to the radii, the geometry, visibility or the item's own opacity ask the panel for an
 * update through changed().
 */
#include "notch/CorvaneDrawnRegion.h"

#include "notch/CorvanePanel.h"
#include "notch/NotchShape.h"

CorvaneDrawnRegion::CorvaneDrawnRegion(QQuickItem* parent) : QQuickItem(parent) {}

CorvaneDrawnRegion::~CorvaneDrawnRegion()
{
    // Null as well when the panel was destroyed first, since the pointer is weak.
    if (m_panel)
        m_panel->removeDrawnRegion(this);
}

void CorvaneDrawnRegion::setRadius(qreal radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    changed();
}

void CorvaneDrawnRegion::setTopCornerRadius(qreal radius)
{
    if (m_top == radius)
        return;
    m_top = radius;
    emit topCornerRadiusChanged();
    changed();
}

void CorvaneDrawnRegion::setBottomCornerRadius(qreal radius)
{
    if (m_bottom == radius)
        return;
    m_bottom = radius;
    emit bottomCornerRadiusChanged();
    changed();
}

QPainterPath CorvaneDrawnRegion::outline() const
{
    if (m_radius > 0) {
        QPainterPath path;
        path.addRoundedRect(boundingRect(), m_radius, m_radius);
        return path;
    }
    return NotchShape::path(boundingRect(), m_top, m_bottom);
}

bool CorvaneDrawnRegion::isShown() const
{
    if (!isVisible())
        return false;
    // isVisible() already takes the ancestors into account, but opacity() is each item's own
    // value, so a fully transparent parent has to be looked for up the chain.
    for (const QQuickItem* item = this; item; item = item->parentItem())
        if (item->opacity() <= 0)
            return false;
    return true;
}

void CorvaneDrawnRegion::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // Off the old panel before the new one is stored. On leaving a scene the window is null,
        // and so is the cast.
        if (m_panel)
            m_panel->removeDrawnRegion(this);
        m_panel = qobject_cast<CorvanePanel*>(value.window);
        if (m_panel)
            m_panel->addDrawnRegion(this);
    } else if (change == ItemVisibleHasChanged || change == ItemOpacityHasChanged) {
        changed();
    }
}

void CorvaneDrawnRegion::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    changed();
}

void CorvaneDrawnRegion::changed()
{
    if (m_panel)
        m_panel->scheduleDrawnRegionUpdate();
}
