#include "ui/AnimatedLightsItem.h"

#include "foundation/Scheduler.h"
#include "ui/AnimatedLightsTicker.h"

#include <QQuickWindow>

AnimatedLightsItem::AnimatedLightsItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

AnimatedLightsItem::~AnimatedLightsItem()
{
    if (m_animating)
        AnimatedLightsTicker::shared().remove(this);
}

double AnimatedLightsItem::seconds() const
{
    if (m_animating)
        return AnimatedLightsTicker::shared().seconds();
    return double(Scheduler::standard().clock().now().toMSecsSinceEpoch()) / 1000.0;
}

void AnimatedLightsItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        disconnect(m_windowVisible);
        if (value.window)
            m_windowVisible = connect(value.window, &QWindow::visibleChanged, this, &AnimatedLightsItem::updateTicking);
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        updateTicking();
}

void AnimatedLightsItem::updateTicking()
{
    const bool shown = isVisible() && window() && window()->isVisible();
    if (shown == m_animating)
        return;
    m_animating = shown;
    if (shown) {
        AnimatedLightsTicker::shared().add(this);
        update();
    } else {
        AnimatedLightsTicker::shared().remove(this);
    }
    emit isAnimatingChanged();
}
