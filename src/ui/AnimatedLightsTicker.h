#pragma once

#include "foundation/Scheduler.h"
#include "ui/AnimationFrameClient.h"

#include <QList>

#include <optional>

// The one frame ticker of what animates on screen (the animated light items, the
// animation clock): while any client is registered, a precise timer on the
// scheduler (the standard one when the first client came) marks a new frame every
// period and asks each client to advance. The frame's time is read once per period,
// so every client shows the same moment.
class AnimatedLightsTicker {
public:
    static AnimatedLightsTicker& shared();

    void add(AnimationFrameClient* client);
    void remove(AnimationFrameClient* client);
    bool isTicking() const { return m_timer.has_value(); }
    qsizetype itemCount() const { return m_items.size(); }
    // Seconds since 1970 of the current frame.
    double seconds() const { return m_frameSeconds; }

private:
    void tick();
    void readFrameTime();

    QList<AnimationFrameClient*> m_items;
    Scheduler* m_scheduler = nullptr;
    std::optional<ScopedTimer> m_timer;
    double m_frameSeconds = 0;
};
