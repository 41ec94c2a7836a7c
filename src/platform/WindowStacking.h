#pragma once

class QWindow;

// Keeps windows that bypass the window manager above the windows it manages: a kept
// window is raised again each time the manager restacks its windows, and each time
// a managed window maps or restacks on a display without a manager.
class WindowStacking {
public:
    virtual ~WindowStacking() = default;

    // Until `release` or the window's end.
    virtual void keepAbove(QWindow& window) = 0;
    virtual void release(QWindow& window) = 0;

    // On X11 the root window's _NET_CLIENT_LIST_STACKING and the restacking of its
    // children; nothing on other platforms.
    static WindowStacking& standard();
};
