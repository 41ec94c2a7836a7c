/*
 * Takes two skip states off the main window or puts them on it to show or hide its entry, and
 * brings a visible window to the front. Without a window both calls do nothing.
 */
#include "platform/X11TaskbarPresence.h"

#include "platform/X11NetWmState.h"

#include <QDebug>

void X11TaskbarPresence::setShown(bool shown)
{
    if (!m_window)
        return;
    const auto change = shown ? X11NetWmState::Change::remove : X11NetWmState::Change::add;
    if (X11NetWmState::change(*m_window, change, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}))
        return;
    if (!m_toldNoDisplay) {
        m_toldNoDisplay = true;
        qInfo("task bar entry: no X display; the main window's entry is left to the desktop");
    }
}

void X11TaskbarPresence::activate()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->raise();
    m_window->requestActivate();
}
