/*
 * Opens a connection and closes it again if the test extension is missing; otherwise the caller
 * owns it and must close it.
 */
#include "platform/XTestDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

_XDisplay* openXTestDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}
