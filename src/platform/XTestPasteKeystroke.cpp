#include "platform/XTestPasteKeystroke.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

XTestPasteKeystroke::~XTestPasteKeystroke()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool XTestPasteKeystroke::post()
{
    if (!m_display) {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
            XCloseDisplay(display);
            return false;
        }
        m_display = display;
    }
    const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(m_display, XK_v);
    if (!control || !v)
        return false;
    const bool posted = XTestFakeKeyEvent(m_display, control, True, CurrentTime)
                        && XTestFakeKeyEvent(m_display, v, True, CurrentTime)
                        && XTestFakeKeyEvent(m_display, v, False, CurrentTime)
                        && XTestFakeKeyEvent(m_display, control, False, CurrentTime);
    XSync(m_display, False);
    return posted;
}
