/*
 * Edits a list of state atoms on an X window by one of two routes, picked by whether the window is
 * visible at the time of the call. change() gets Qt's connection, turns the names into atoms and
 * hands them to a helper that either rewrites the property or sends events to the root. Both
 * routes end with requests in Xlib's buffer, which the closing flush sends out.
 */
#include "platform/X11NetWmState.h"

#include "platform/X11WindowDisplay.h"

#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace {

// The action field of a _NET_WM_STATE message.
constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;

// Reads the present list, edits a copy and writes it back whole, so that states not named in the
// call stay. A missing property counts as an empty list.
void changeProperty(Display* display, Window window, Atom property, X11NetWmState::Change change,
                    const std::vector<Atom>& wanted)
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
            // Xlib returns items of format 32 as an array of longs, also where a long has 64 bits,
            // so the cast to Atom fits.
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            states.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    // Adding A and B to a list that holds only A appends just B; removing an atom that is absent
    // changes nothing.
    for (Atom atom : wanted) {
        const auto found = std::find(states.begin(), states.end(), atom);
        if (change == X11NetWmState::Change::add && found == states.end())
            states.push_back(atom);
        else if (change == X11NetWmState::Change::remove && found != states.end())
            states.erase(found);
    }
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
}

void sendToRoot(Display* display, Window window, Atom property, X11NetWmState::Change change,
                const std::vector<Atom>& wanted)
{
    // A message carries at most two states.
    for (std::size_t i = 0; i < wanted.size(); i += 2) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = property;
        event.xclient.format = 32;
        event.xclient.data.l[0] = change == X11NetWmState::Change::add ? kNetWmStateAdd : kNetWmStateRemove;
        event.xclient.data.l[1] = long(wanted[i]);
        // Three states make two messages: the first carries items 0 and 1, the second item 2 and a
        // zero.
        event.xclient.data.l[2] = i + 1 < wanted.size() ? long(wanted[i + 1]) : 0;
        event.xclient.data.l[3] = 1;  // a normal application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
}

}  // namespace

bool X11NetWmState::change(QWindow& window, Change change, std::initializer_list<const char*> states)
{
    Display* display = x11WindowDisplay();
    if (!display)
        return false;
    // winId() creates the native window if there is none yet, so the property can be set before
    // the first show.
    const auto id = Window(window.winId());
    const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<Atom> wanted;
    for (const char* name : states)
        wanted.push_back(XInternAtom(display, name, False));
    if (window.isVisible())
        sendToRoot(display, id, property, change, wanted);
    else
        changeProperty(display, id, property, change, wanted);
    XFlush(display);
    return true;
}
