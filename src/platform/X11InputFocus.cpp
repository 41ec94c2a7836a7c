/*
 * Reads the input focus as a bare window id or as a terminal test on its WM_CLASS. Both methods
 * share one lazily opened connection, and a failed open is tried again at the next call.
 */
#include "platform/X11InputFocus.h"

#include "platform/TerminalWindowClass.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

X11InputFocus::~X11InputFocus()
{
    if (m_display)
        XCloseDisplay(m_display);
}

quint64 X11InputFocus::current()
{
    if (!m_display)
        m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return 0;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // PointerRoot comes back as 1; None is 0, the same answer as for no display.
    return focus;
}

bool X11InputFocus::isTerminal()
{
    if (!m_display)
        m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return false;
    const WindowClass focused = focusedWindowClass(m_display);
    return TerminalWindowClass::isTerminal(focused.instance, focused.className);
}

X11InputFocus::WindowClass X11InputFocus::focusedWindowClass(_XDisplay* display)
{
    Window window = None;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    const Window root = DefaultRootWindow(display);
    // None and PointerRoot name no window.
    while (window != None && window != PointerRoot && window != root) {
        XClassHint hint{nullptr, nullptr};
        if (XGetClassHint(display, window, &hint)) {
            // Xlib allocated both names, so they are copied into QStrings before being freed.
            WindowClass found{QString::fromLocal8Bit(hint.res_name), QString::fromLocal8Bit(hint.res_class)};
            XFree(hint.res_name);
            XFree(hint.res_class);
            return found;
        }
        Window parent = None;
        Window rootReturn = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        // Climbs one level; reaching the root ends the loop, and the names come back empty.
        window = parent;
    }
    return {};
}
