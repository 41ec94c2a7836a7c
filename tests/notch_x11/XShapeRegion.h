#pragma once

#include <QRegion>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

// The region of one of a window's shapes (ShapeInput, ShapeBounding).
inline QRegion xShapeRegion(Display* display, Window window, int kind)
{
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, kind, &count, &ordering);
    QRegion region;
    for (int i = 0; i < count; ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    XFree(rects);
    return region;
}
