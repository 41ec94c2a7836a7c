#pragma once

#include "foundation/Scheduler.h"

#include <QList>

#include <optional>

class AnimatedLightsItem;

// The one frame ticker of the animated light items on screen: while any is
// registered, a precise timer on the scheduler (the standard one when the first
// item came) marks a new frame every period and asks each item to repaint. The
// frame's time is read once per period, so every item paints the same moment.
class AnimatedLightsTicker {
public:
    static AnimatedLightsTicker& shared();

    void add(AnimatedLightsItem* item);
    void remove(AnimatedLightsItem* item);
    bool isTicking() const { return m_timer.has_value(); }
    qsizetype itemCount() const { return m_items.size(); }
    // Seconds since 1970 of the current frame.
    double seconds() const { return m_frameSeconds; }

private:
    void tick();
    void readFrameTime();

    QList<AnimatedLightsItem*> m_items;
    Scheduler* m_scheduler = nullptr;
    std::optional<ScopedTimer> m_timer;
    double m_frameSeconds = 0;
};
