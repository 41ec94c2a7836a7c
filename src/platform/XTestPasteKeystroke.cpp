#include "platform/XTestPasteKeystroke.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

bool XTestPasteKeystroke::post()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    bool posted = false;
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(display, XK_v);
    if (XTestQueryExtension(display, &event, &error, &major, &minor) && control && v) {
        posted = XTestFakeKeyEvent(display, control, True, CurrentTime) && XTestFakeKeyEvent(display, v, True, CurrentTime)
                 && XTestFakeKeyEvent(display, v, False, CurrentTime) && XTestFakeKeyEvent(display, control, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return posted;
}
