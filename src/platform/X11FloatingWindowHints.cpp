#include "platform/X11FloatingWindowHints.h"

#include "platform/X11WindowDisplay.h"

#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::array kStates{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER"};
constexpr long kNetWmStateAdd = 1;

void addToProperty(Display* display, Window window, Atom property, const std::vector<Atom>& wanted)
{
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data)
            == Success
        && data) {
        if (type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            states.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    for (Atom atom : wanted)
        if (std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
}

void sendToRoot(Display* display, Window window, Atom property, const std::vector<Atom>& wanted)
{
    for (std::size_t i = 0; i < wanted.size(); i += 2) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = property;
        event.xclient.format = 32;
        event.xclient.data.l[0] = kNetWmStateAdd;
        event.xclient.data.l[1] = long(wanted[i]);
        event.xclient.data.l[2] = i + 1 < wanted.size() ? long(wanted[i + 1]) : 0;
        event.xclient.data.l[3] = 1;  // a normal application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
}

}  // namespace

void X11FloatingWindowHints::apply(QWindow& window)
{
    Display* display = x11WindowDisplay();
    if (!display)
        return;
    const auto id = Window(window.winId());
    const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<Atom> wanted;
    for (const char* name : kStates)
        wanted.push_back(XInternAtom(display, name, False));
    if (window.isVisible())
        sendToRoot(display, id, property, wanted);
    else
        addToProperty(display, id, property, wanted);
    XFlush(display);
}

FloatingWindowHints& FloatingWindowHints::standard()
{
    static X11FloatingWindowHints hints;
    return hints;
}
