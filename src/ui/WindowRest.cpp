/*
 * Decides from a window's own events whether it has gone unused for restAfter. setEnabled()
 * installs this object as the window's event filter; an event that isUse() accepts leads to
 * wake(), which stamps m_lastUse, ends a rest and arms the timer if it is idle. When the timer
 * fires, check() compares the stamp with the clock and either starts the rest or waits for what is
 * left. The state changes only in setResting(), so restingChanged is emitted for real changes
 * alone.
 */
#include "ui/WindowRest.h"

#include <QEvent>
#include <QWindow>

namespace {

bool isUse(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Enter:
    case QEvent::Show:
    case QEvent::Expose:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        return true;
    default:
        return false;
    }
}

}  // namespace

WindowRest& WindowRest::of(QWindow& window)
{
    if (WindowRest* rest = find(window))
        return *rest;
    return *new WindowRest(window, Scheduler::standard());
}

WindowRest* WindowRest::find(const QWindow& window)
{
    return window.findChild<WindowRest*>(QString(), Qt::FindDirectChildrenOnly);
}

bool WindowRest::rests(const QWindow* window)
{
    const WindowRest* rest = window ? find(*window) : nullptr;
    return rest && rest->isResting();
}

WindowRest::WindowRest(QWindow& window, Scheduler& scheduler)
    : QObject(&window), m_window(&window), m_scheduler(scheduler), m_timer(scheduler)
{
}

WindowRest::~WindowRest()
{
    // As the window's child this is normally deleted by the window's QObject destructor, when the
    // QPointer already reads null. The filter is taken off only if this goes first.
    if (m_window)
        m_window->removeEventFilter(this);
}

void WindowRest::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Set before wake(), which does nothing while m_enabled is false.
    m_enabled = enabled;
    // Only a window that rests watches its events.
    if (enabled) {
        if (m_window)
            m_window->installEventFilter(this);
        wake();
    } else {
        if (m_window)
            m_window->removeEventFilter(this);
        m_timer.cancel();
        setResting(false);
    }
}

void WindowRest::wake()
{
    if (!m_enabled)
        return;
    m_lastUse = m_scheduler.clock().now();
    setResting(false);
    // Armed once per rest period; a use in between only moves m_lastUse.
    if (!m_timer.isActive())
        arm(restAfter);
}

bool WindowRest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && isUse(event->type()))
        wake();
    // False lets the event go on to the window: it is only observed.
    return false;
}

void WindowRest::arm(std::chrono::milliseconds delay)
{
    m_timer.startSingleShot(delay, [this] { check(); });
}

void WindowRest::check()
{
    // With a last use 12 s into the 20 s wait, the timer finds 8 s idle and is armed for 12 s
    // more.
    const auto idle = std::chrono::milliseconds(m_lastUse.msecsTo(m_scheduler.clock().now()));
    if (idle >= restAfter)
        setResting(true);
    else
        arm(restAfter - idle);
}

void WindowRest::setResting(bool resting)
{
    if (resting == m_resting)
        return;
    m_resting = resting;
    emit restingChanged(resting);
}
