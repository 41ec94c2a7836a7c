#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// A connection of its own to the suite's X display ($DISPLAY), waited for while the
// server is still starting or refuses a connection now and then. Without one within
// the time-out the calling test fails with "no X display" and null comes back.
inline Display* openX11TestDisplay(int timeoutMs = 20000)
{
    Display* display = nullptr;
    if (!QTest::qWaitFor([&] { return (display = XOpenDisplay(nullptr)) != nullptr; }, timeoutMs))
        ADD_FAILURE() << "no X display (DISPLAY=" << qgetenv("DISPLAY").constData() << ")";
    return display;
}
