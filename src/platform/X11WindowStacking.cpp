#include "platform/X11WindowStacking.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

Display* qtDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

bool X11WindowStacking::start()
{
    if (m_started)
        return true;
    Display* display = qtDisplay();
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, root, &attributes))
        return false;
    // The mask is this connection's own: Qt's selection on the root stays as it was.
    XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask);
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
    if (eventType != "xcb_generic_event_t" || m_kept.isEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == m_root && notify->atom == m_stackingAtom)
        raiseKept();
    return false;
}

void X11WindowStacking::raiseKept()
{
    Display* display = qtDisplay();
    if (!display)
        return;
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
