#include "RoadInput.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

RoadInput::RoadInput()
{
    const QDeadlineTimer deadline(20000);
    while (!(m_display = XOpenDisplay(nullptr)) && !deadline.hasExpired())
        QThread::msleep(50);
}

RoadInput::~RoadInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void RoadInput::moveTo(QPoint global)
{
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    flush();
}

void RoadInput::pressLeft()
{
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    flush();
}

void RoadInput::releaseLeft()
{
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    flush();
}

void RoadInput::tapEscape()
{
    const KeyCode escape = XKeysymToKeycode(m_display, XK_Escape);
    XTestFakeKeyEvent(m_display, escape, True, CurrentTime);
    XTestFakeKeyEvent(m_display, escape, False, CurrentTime);
    flush();
}

bool RoadInput::isTopmostAt(QPoint global, unsigned long window) const
{
    Window root = DefaultRootWindow(m_display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
        return false;
    bool topmost = false;
    // The children come bottom to top.
    for (unsigned int i = count; i-- > 0;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (global.x() >= attributes.x && global.x() < attributes.x + attributes.width && global.y() >= attributes.y
            && global.y() < attributes.y + attributes.height) {
            topmost = children[i] == window;
            break;
        }
    }
    if (children)
        XFree(children);
    return topmost;
}

void RoadInput::flush() { XSync(m_display, False); }
