/*
 * Answers by a trial connection: a null Display means it cannot open.
 */
#include "platform/X11DisplayProbe.h"

#include <X11/Xlib.h>

bool x11DisplayOpens(const QString& name)
{
    Display* display = XOpenDisplay(name.toLocal8Bit().constData());
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}
