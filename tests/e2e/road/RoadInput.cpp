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

void RoadInput::flush() { XSync(m_display, False); }
