#include "platform/GlobalKeyObserver.h"

#include "platform/X11KeyObserver.h"

GlobalKeyObserver& GlobalKeyObserver::system()
{
    // Lives to the end of the process; without an X display it declines to start.
    static auto* const observer = new X11KeyObserver;
    return *observer;
}
