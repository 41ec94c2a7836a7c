/*
 * Runs one repeating timer for a list of clients that it does not own. The first client starts the
 * timer and the last to leave stops it; each tick reads the time once, then asks the clients to
 * advance.
 */
#include "ui/AnimatedLightsTicker.h"

#include "ui/AnimatedLightsItem.h"

AnimatedLightsTicker& AnimatedLightsTicker::shared()
{
    static AnimatedLightsTicker ticker;
    return ticker;
}

void AnimatedLightsTicker::add(AnimationFrameClient* client)
{
    // A second add is ignored, so one remove is enough.
    if (m_items.contains(client))
        return;
    m_items.append(client);
    if (m_timer)
        return;
    m_scheduler = &Scheduler::standard();
    // Read before the first tick because a new client may ask for seconds() right after add().
    readFrameTime();
    m_timer.emplace(*m_scheduler);
    m_timer->startRepeating(AnimatedLightsItem::framePeriod, [this] { tick(); }, Scheduler::Precision::Precise);
}

void AnimatedLightsTicker::remove(AnimationFrameClient* client)
{
    m_items.removeOne(client);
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
    // A client's frame may run bindings that take others off screen: each is asked
    // only while it is still on the list.
    const QList<AnimationFrameClient*> clients = m_items;
    for (AnimationFrameClient* client : clients) {
        if (m_items.contains(client))
            client->advanceFrame();
    }
}
