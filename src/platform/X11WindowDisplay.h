#pragma once

// Xlib's Display, without Xlib's macros here.
struct _XDisplay;

// Qt's own X connection, for requests about the application's windows: only while
// they are X windows (the xcb platform). Another platform may hold a connection too
// (offscreen opens one for GL where there is a display), but its window ids are not
// X's, and a request on one ends the process in Xlib's error handler.
_XDisplay* x11WindowDisplay();
