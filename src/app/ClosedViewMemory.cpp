/*
 * Waits for a quiet spell and then gives memory back in two stages. Each request restarts one
 * single-shot timer and puts an event filter on the application that stamps the user's last input;
 * when the timer fires, the wait is either extended or the release runs. The engine's part runs at
 * once, the heap and file pages follow on a pool thread, and released() is emitted back on the
 * application's thread.
 */
#include "app/ClosedViewMemory.h"

#include "app/FontFilePages.h"
#include "app/ProgramFilePages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QThreadPool>

#include <malloc.h>

ClosedViewMemory::ClosedViewMemory(QObject* parent) : QObject(parent) {}

ClosedViewMemory::~ClosedViewMemory()
{
    watchInput(false);
    // Only arm() makes m_pending non-zero, and by then m_scheduler is set, so its null default is
    // not reached here.
    if (m_pending)
        m_scheduler->cancel(m_pending);
}

void ClosedViewMemory::viewClosed() { releaseOnceSettled(); }

void ClosedViewMemory::startEnded() { releaseOnceSettled(); }

void ClosedViewMemory::releaseOnceSettled()
{
    m_scheduler = &Scheduler::standard();
    m_lastInput = m_scheduler->clock().monotonic();
    // The scheduler must be stored before the filter goes in, because eventFilter() reads its
    // clock unchecked.
    watchInput(true);
    arm(kSettle);
}

void ClosedViewMemory::arm(std::chrono::milliseconds delay)
{
    if (m_pending)
        m_scheduler->cancel(m_pending);
    m_pending = m_scheduler->singleShot(delay, [self = QPointer<ClosedViewMemory>(this)] {
        if (self) {
            self->m_pending = 0;
            self->settled();
        }
    });
}

void ClosedViewMemory::settled()
{
    // Input while it waited: a while after the last of it, so that the release never
    // stands between a user's clicks.
    const auto quiet = m_scheduler->clock().monotonic() - m_lastInput;
    // Input 100 ms ago leaves 250 - 100 = 150 ms to wait, after which the same test runs again.
    if (quiet < kSettle) {
        arm(kSettle - quiet);
        return;
    }
    watchInput(false);
    release();
}

void ClosedViewMemory::release()
{
    if (m_release) {
        m_release();
        emit released();
        return;
    }
    if (QQmlEngine* engine = qmlEngine(this)) {
        engine->collectGarbage();
        // What the collection let go of the closed views' components; a view shown
        // again reads its compiled form again.
        engine->trimComponentCache();
    }
    // Keeps releasePending() true although m_pending is already 0, until the queued call below
    // clears it.
    m_releasing = true;
    // Told back through the application: the engine (and this) may be gone by then.
    QThreadPool::globalInstance()->start([self = QPointer<ClosedViewMemory>(this)]() mutable {
        malloc_trim(0);
        FontFilePages::release();
        ProgramFilePages::release();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = std::move(self)] {
                if (self) {
                    self->m_releasing = false;
                    emit self->released();
                }
            },
            Qt::QueuedConnection);
    });
}

void ClosedViewMemory::watchInput(bool watch)
{
    if (watch == m_watchingInput || !QCoreApplication::instance())
        return;
    m_watchingInput = watch;
    if (watch)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool ClosedViewMemory::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        m_lastInput = m_scheduler->clock().monotonic();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
