/*
 * Keeps chosen windows on top by raising them again when the order of the root's children may have
 * changed. The first keepAbove() selects the root's events and installs the event filter. From
 * then on a new stacking list raises the kept windows at once, while a child that maps or restacks
 * schedules a raise through the event loop. Substructure events that Qt did not ask for are
 * consumed here.
 */
#include "platform/X11WindowStacking.h"

#include "platform/X11WindowDisplay.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>

// A failed attempt leaves m_started false, so the next keepAbove() tries again.
bool X11WindowStacking::start()
{
    if (m_started)
        return true;
    Display* display = x11WindowDisplay();
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, root, &attributes))
        return false;
    // The mask is this connection's own: Qt's selection on the root stays as it was.
    m_qtWatchesSubstructure = (attributes.your_event_mask & SubstructureNotifyMask) != 0;
    // The call replaces the connection's whole mask on the root, so the bits already set are
    // passed again; Qt would lose its events otherwise.
    XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask | SubstructureNotifyMask);
    XFlush(display);
    m_root = root;
    m_stackingAtom = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_started = true;
    return true;
}

void X11WindowStacking::keepAbove(QWindow& window)
{
    if (!start())
        return;
    // Destroyed windows have left null pointers behind, which are dropped before the search for a
    // duplicate.
    m_kept.removeAll(nullptr);
    for (const QPointer<QWindow>& kept : std::as_const(m_kept))
        if (kept == &window)
            return;
    m_kept << &window;
}

void X11WindowStacking::release(QWindow& window)
{
    m_kept.removeIf([&window](const QPointer<QWindow>& kept) { return !kept || kept == &window; });
}

bool X11WindowStacking::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (!m_kept.isEmpty() && notify->window == m_root && notify->atom == m_stackingAtom)
            raiseKept();
        return false;
    }
    case XCB_MAP_NOTIFY: {
        const auto* notify = static_cast<const xcb_map_notify_event_t*>(message);
        return childRestacked(notify->event, notify->window, notify->override_redirect);
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* notify = static_cast<const xcb_configure_notify_event_t*>(message);
        return childRestacked(notify->event, notify->window, notify->override_redirect);
    }
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY: {
        // The rest of the root's substructure events, which only this class selected:
        // each has the root and then the child first, as the map notification has.
        const auto* notify = static_cast<const xcb_map_notify_event_t*>(message);
        return notify->event == m_root && notify->window != m_root && !m_qtWatchesSubstructure;
    }
    default:
        return false;
    }
}

bool X11WindowStacking::childRestacked(unsigned long parent, unsigned long window, bool overrideRedirect)
{
    if (parent != m_root || window == m_root)
        return false;
    // A kept window's own restacking is left out, or each raise would bring about the next.
    if (!overrideRedirect && !isKept(window))
        scheduleRaise();
    return !m_qtWatchesSubstructure;
}

bool X11WindowStacking::isKept(unsigned long id) const
{
    return std::any_of(m_kept.begin(), m_kept.end(), [id](const QPointer<QWindow>& window) {
        // handle() is tested first because winId() would create a native window that does not
        // exist yet.
        return window && window->handle() && window->winId() == id;
    });
}

void X11WindowStacking::scheduleRaise()
{
    if (m_kept.isEmpty() || m_raiseScheduled)
        return;
    // Ten windows mapped in one turn lead to a single raise; the flag falls just before it, so
    // later events can schedule another.
    m_raiseScheduled = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            m_raiseScheduled = false;
            raiseKept();
        },
        Qt::QueuedConnection);
}

void X11WindowStacking::raiseKept()
{
    Display* display = x11WindowDisplay();
    if (!display)
        return;
    // The requests go out in list order, so the window added last is raised last.
    for (const QPointer<QWindow>& window : std::as_const(m_kept))
        if (window && window->isVisible() && window->handle())
            XRaiseWindow(display, Window(window->winId()));
    XFlush(display);
}

WindowStacking& WindowStacking::standard()
{
    static X11WindowStacking stacking;
    return stacking;
}
