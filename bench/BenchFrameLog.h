// What the benchmarks of drawn views share: a window's frames stamped as they are
// swapped, the event loop run for a time or until a condition, processor time, and
// one phase's frames and processor time per wall second.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QMutex>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

namespace BenchFrameLog {

inline double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
inline double processCpuSeconds() { return cpuSeconds(RUSAGE_SELF); }
// Of the calling thread, to the nanosecond (the usage counters above advance in
// coarser steps, too coarse for a few milliseconds).
inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The window's frames, stamped in ms of one clock (swapped on the render thread).
class FrameLog {
public:
    explicit FrameLog(QQuickWindow& window)
    {
        m_clock.start();
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
            const QMutexLocker lock(&m_mutex);
            m_frames.append(m_clock.elapsed());
        }, Qt::DirectConnection);
    }
    qint64 now() const { return m_clock.elapsed(); }
    // Frames in [from, to).
    qint64 count(qint64 from, qint64 to) const
    {
        const QMutexLocker lock(&m_mutex);
        return std::count_if(m_frames.begin(), m_frames.end(), [&](qint64 t) { return t >= from && t < to; });
    }

private:
    QElapsedTimer m_clock;
    mutable QMutex m_mutex;
    QList<qint64> m_frames;
};

// The event loop for `ms`, asleep while nothing is due (as the application's own).
inline void runFor(qint64 ms)
{
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The event loop until `condition` holds (looked at every 10 ms) or `timeoutMs` passed.
inline bool runUntil(const std::function<bool()>& condition, qint64 timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    look.start(10);
    QTimer::singleShot(std::chrono::milliseconds(timeoutMs), &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

struct Measure {
    double framesPerSecond = 0;
    double cpuPercent = 0;
    double busiestSecond = 0;  // the most frames in one whole second of the phase
};

// The frames and the processor time (of `cpu`) of `ms` of the event loop running.
inline Measure measure(const FrameLog& frames, qint64 ms, double (*cpu)() = processCpuSeconds)
{
    const qint64 from = frames.now();
    const double before = cpu();
    QElapsedTimer wall;
    wall.start();
    runFor(ms);
    const double seconds = double(wall.elapsed()) / 1000;
    const qint64 to = frames.now();
    Measure result;
    result.framesPerSecond = double(frames.count(from, to)) / seconds;
    result.cpuPercent = 100 * (cpu() - before) / seconds;
    for (qint64 t = from; t + 1000 <= to; t += 1000)
        result.busiestSecond = std::max(result.busiestSecond, double(frames.count(t, t + 1000)));
    return result;
}

}  // namespace BenchFrameLog
