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
    // An item's repaint only schedules; none leaves the list from here.
    for (AnimatedLightsItem* item : std::as_const(m_items))
        item->update();
}
