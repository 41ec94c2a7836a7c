/*
 * Joins an item to the shared ticker while it is on screen and not held still. Visibility changes
 * arrive through itemChange and m_onScreen, stillness through setStill, and both end in
 * followTicker, which compares the wanted state with m_ticking.
 */
#include "ui/AnimatedLightsItem.h"

#include "foundation/Scheduler.h"
#include "ui/AnimatedLightsTicker.h"

AnimatedLightsItem::AnimatedLightsItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_onScreen(*this, [this](bool) { followTicker(); })
{
    setAntialiasing(true);
}

AnimatedLightsItem::~AnimatedLightsItem()
{
    // The ticker holds a plain pointer, so a registered item must leave before it is gone.
    if (m_ticking)
        AnimatedLightsTicker::shared().remove(this);
}

void AnimatedLightsItem::setStill(bool still)
{
    if (still == m_still)
        return;
    m_still = still;
    followTicker();
}

void AnimatedLightsItem::followTicker()
{
    const bool ticking = m_onScreen.isOnScreen() && !m_still;
    if (ticking == m_ticking)
        return;
    m_ticking = ticking;
    if (ticking) {
        AnimatedLightsTicker::shared().add(this);
        // Repaints at once instead of waiting up to 34 ms for the first tick.
        update();
    } else {
        AnimatedLightsTicker::shared().remove(this);
    }
    emit isAnimatingChanged();
}

double AnimatedLightsItem::seconds() const
{
    if (isAnimating())
        return AnimatedLightsTicker::shared().seconds();
    return double(Scheduler::standard().clock().now().toMSecsSinceEpoch()) / 1000.0;
}

void AnimatedLightsItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    m_onScreen.itemChange(change, value);
}
