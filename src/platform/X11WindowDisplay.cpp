/*
 * Hands out Qt's Xlib connection on the xcb platform, and null elsewhere or before the application
 * object exists.
 */
#include "platform/X11WindowDisplay.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

Display* x11WindowDisplay()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
