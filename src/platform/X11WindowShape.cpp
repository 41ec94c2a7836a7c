/*
 * Limits a window's input to a region and, where no compositing manager runs, cuts its outline to
 * the same region. The rectangles are sent on Qt's connection, after a single check for the shape
 * extension.
 */
#include "platform/X11WindowShape.h"

#include "platform/X11WindowDisplay.h"

#include <QByteArray>
#include <QRegion>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <vector>

namespace {

bool hasShapeExtension(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    return XShapeQueryExtension(display, &eventBase, &errorBase);
}

bool compositing(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.screen)
        return false;
    // For screen 0 the name is _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(XScreenNumberOfScreen(attributes.screen));
    return XGetSelectionOwner(display, XInternAtom(display, name.constData(), False)) != None;
}

}  // namespace

void X11WindowShape::setDrawnRegion(QWindow& window, const QRegion& region)
{
    Display* display = x11WindowDisplay();
    if (!display)
        return;
    static const bool available = hasShapeExtension(display);
    if (!available)
        return;
    const auto id = Window(window.winId());
    std::vector<XRectangle> rectangles;
    for (const QRect& rect : region)
        rectangles.push_back({short(rect.x()), short(rect.y()), static_cast<unsigned short>(rect.width()),
                              static_cast<unsigned short>(rect.height())});
    // QRegion keeps its rectangles in the banded order promised here. An empty region sends none,
    // and the window then takes no pointer input at all.
    XShapeCombineRectangles(display, id, ShapeInput, 0, 0, rectangles.data(), int(rectangles.size()), ShapeSet,
                            YXBanded);
    // A mask of None removes the bounding shape, so an outline cut before the manager started does
    // not stay.
    if (compositing(display, id))
        XShapeCombineMask(display, id, ShapeBounding, 0, 0, None, ShapeSet);
    else
        XShapeCombineRectangles(display, id, ShapeBounding, 0, 0, rectangles.data(), int(rectangles.size()),
                                ShapeSet, YXBanded);
    XFlush(display);
}

WindowShape& WindowShape::standard()
{
    static X11WindowShape shape;
    return shape;
}
