/*
 * Repaints an animated item from a repeating timer that runs only while the item can be seen.
 * Changes of scene, item visibility and window visibility all lead to updateTimer(), which
 * compares the wanted state with the timer's own, so no separate flag can drift from it.
 */
#include "app/studio/AnimatedLightsItem.h"

#include <QQuickWindow>

AnimatedLightsItem::AnimatedLightsItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_scheduler(Scheduler::standard()), m_timer(m_scheduler)
{
    setAntialiasing(true);
}

bool AnimatedLightsItem::isAnimating() const { return m_timer.isActive(); }

double AnimatedLightsItem::seconds() const { return double(m_scheduler.clock().now().toMSecsSinceEpoch()) / 1000.0; }

void AnimatedLightsItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The item may move to another window or to none, so the former window must stop
        // triggering updates.
        disconnect(m_windowVisible);
        if (value.window)
            m_windowVisible = connect(value.window, &QWindow::visibleChanged, this, &AnimatedLightsItem::updateTimer);
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        updateTimer();
}

void AnimatedLightsItem::updateTimer()
{
    const bool shown = isVisible() && window() && window()->isVisible();
    if (shown == m_timer.isActive())
        return;
    if (shown) {
        m_timer.startRepeating(framePeriod, [this] { update(); }, Scheduler::Precision::Precise);
        // Paints at once instead of waiting for the first tick.
        update();
    } else {
        m_timer.cancel();
    }
    emit isAnimatingChanged();
}
