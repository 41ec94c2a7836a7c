/*
 * Turns moves, clicks and key strokes into XTest events on one X connection, opened by the
 * constructor and closed by the destructor. The sending methods end in flush, so one call's events
 * have reached the server before the next call starts. isTopmostAt and windowUnderPointer only
 * query the server. The methods use the connection unchecked, so callers must see isOpen() true
 * first.
 */
#include "RoadInput.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

RoadInput::RoadInput()
{
    // The first try comes before the deadline is checked. After the last failed one m_display
    // stays null, which isOpen() reports.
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
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    flush();
}

void RoadInput::closeWindow(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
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

void RoadInput::tapKey(unsigned long keysym, const QList<unsigned long>& held)
{
    QList<KeyCode> modifiers;
    for (const unsigned long modifier : held)
        modifiers.append(XKeysymToKeycode(m_display, modifier));
    const KeyCode key = XKeysymToKeycode(m_display, keysym);
    for (const KeyCode modifier : modifiers)
        XTestFakeKeyEvent(m_display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(m_display, key, True, CurrentTime);
    XTestFakeKeyEvent(m_display, key, False, CurrentTime);
    // Released in reverse order: with Ctrl and Shift held, Shift comes up first.
    for (qsizetype i = modifiers.size(); i-- > 0;)
        XTestFakeKeyEvent(m_display, modifiers[i], False, CurrentTime);
    flush();
}

bool RoadInput::type(const QString& text)
{
    // All characters are looked up before the first key is pressed, so that a missing one cannot
    // leave the text half typed.
    QList<std::pair<unsigned long, bool>> strokes;
    for (const QChar c : text) {
        // The Latin-1 key symbols are the characters' own codes.
        const KeySym symbol = c.unicode() == ' ' ? XK_space : KeySym(c.unicode());
        const KeyCode code = c.unicode() >= 0x20 && c.unicode() < 0x7f ? XKeysymToKeycode(m_display, symbol) : 0;
        if (code == 0)
            return false;
        // Level 0 is the unshifted symbol: on a US map the A key gives “a” there, so “A” needs
        // Shift and “a” does not.
        strokes.append({symbol, XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol});
    }
    for (const auto& [symbol, shifted] : strokes)
        tapKey(symbol, shifted ? QList<unsigned long>{XK_Shift_L} : QList<unsigned long>{});
    return true;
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
        // The right and bottom edges are exclusive: x 100 with width 200 covers 100 to 299.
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

unsigned long RoadInput::windowUnderPointer() const
{
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return 0;
    return child;
}

// XSync waits until the server has processed the requests, where XFlush would just send them;
// False keeps events already queued.
void RoadInput::flush() { XSync(m_display, False); }
