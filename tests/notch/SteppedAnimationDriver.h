#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>

// Animation time that moves only when the test says. An endless animation of its own
// keeps it running from `begin` to `end`: each time a driver starts, the
// animation system takes up its time again from the real clock, which an animation
// restarted (or one started after another ended) would otherwise see as a jump.
class SteppedAnimationDriver final : public QAnimationDriver {
public:
    void begin()
    {
        install();
        m_running.setStartValue(0.0);
        m_running.setEndValue(1.0);
        m_running.setDuration(1000);
        m_running.setLoopCount(-1);
        m_running.start();
        step(0);
    }
    void end()
    {
        m_running.stop();
        uninstall();
    }
    // Animations start their timers in the next turn of the event loop.
    void step(int milliseconds)
    {
        QCoreApplication::processEvents();
        m_elapsed += milliseconds;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
    QVariantAnimation m_running;
};
