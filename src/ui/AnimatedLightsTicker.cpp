#include "ui/AnimatedLightsTicker.h"

#include "ui/AnimatedLightsItem.h"

AnimatedLightsTicker& AnimatedLightsTicker::shared()
{
    static AnimatedLightsTicker ticker;
    return ticker;
}

void AnimatedLightsTicker::add(AnimatedLightsItem* item)
{
    if (m_items.contains(item))
        return;
    m_items.append(item);
    if (m_timer)
        return;
    m_scheduler = &Scheduler::standard();
    readFrameTime();
    m_timer.emplace(*m_scheduler);
    m_timer->startRepeating(AnimatedLightsItem::framePeriod, [this] { tick(); }, Scheduler::Precision::Precise);
}

void AnimatedLightsTicker::remove(AnimatedLightsItem* item)
{
    m_items.removeOne(item);
    if (m_items.isEmpty()) {
        m_timer.reset();
        m_scheduler = nullptr;
    }
}

void AnimatedLightsTicker::readFrameTime()
{
    m_frameSeconds = double(m_scheduler->clock().now().toMSecsSinceEpoch()) / 1000.0;
}

void AnimatedLightsTicker::tick()
{
    readFrameTime();
    // An item's frame may run bindings that take items off screen: each is asked
    // only while it is still on the list.
    const QList<AnimatedLightsItem*> items = m_items;
    for (AnimatedLightsItem* item : items) {
        if (m_items.contains(item))
            item->advanceFrame();
    }
}
