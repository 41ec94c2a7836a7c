/*
 * Counts users and registers with the shared ticker while the count is above zero. Each tick
 * updates the fine time, and the coarse time when enough has passed, then emits the matching
 * signals. While stopped, both readings come from the clock.
 */
#include "ui/AnimationClock.h"

#include "foundation/Scheduler.h"
#include "ui/AnimatedLightsTicker.h"

#include <QJSEngine>

#include <cmath>

AnimationClock& AnimationClock::shared()
{
    static AnimationClock clock;
    return clock;
}

AnimationClock* AnimationClock::create(QQmlEngine*, QJSEngine*)
{
    AnimationClock* clock = &shared();
    // The object is a static, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(clock, QJSEngine::CppOwnership);
    return clock;
}

double AnimationClock::now()
{
    return double(Scheduler::standard().clock().now().toMSecsSinceEpoch()) / 1000.0 - referenceDate;
}

double AnimationClock::seconds() const { return isRunning() ? m_seconds : now(); }

double AnimationClock::coarseSeconds() const { return isRunning() ? m_coarseSeconds : now(); }

void AnimationClock::addUser()
{
    if (m_users++ > 0)
        return;
    AnimatedLightsTicker& ticker = AnimatedLightsTicker::shared();
    ticker.add(this);
    m_seconds = m_coarseSeconds = ticker.seconds() - referenceDate;
    emit isRunningChanged();
    emit frame();
    emit coarseFrame();
}

void AnimationClock::removeUser()
{
    // At zero the test stops before the decrement, so an unmatched call cannot make the count
    // negative.
    if (m_users == 0 || --m_users > 0)
        return;
    AnimatedLightsTicker::shared().remove(this);
    emit isRunningChanged();
}

void AnimationClock::advanceFrame()
{
    m_seconds = AnimatedLightsTicker::shared().seconds() - referenceDate;
    emit frame();
    // Rounded to the millisecond, so a period of exactly 50 ms is not lost to the
    // binary fraction of the frame times.
    if (std::round((m_seconds - m_coarseSeconds) * 1000.0) >= double(coarsePeriod.count())) {
        // Frames 34 ms apart reach the 50 ms period at 68 ms, making every second one coarse.
        m_coarseSeconds = m_seconds;
        emit coarseFrame();
    }
}
