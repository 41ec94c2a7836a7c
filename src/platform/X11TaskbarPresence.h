#pragma once

#include "platform/TaskbarPresence.h"

#include <QPointer>
#include <QWindow>

// The main window's entry through _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER: added
// to leave the task bar and the switcher, removed to come back. The window keeps its
// frame and type, so it still counts as the main window. Without an X display it
// says so once in the log and changes nothing.
class X11TaskbarPresence final : public TaskbarPresence {
public:
    // The window meant; none at first, and none again once it is destroyed.
    void setWindow(QWindow* window) { m_window = window; }

    void setShown(bool shown) override;
    void activate() override;

private:
    QPointer<QWindow> m_window;
    bool m_toldNoDisplay = false;
};
