#pragma once

class QRegion;
class QWindow;

// The part of a window that takes the pointer: clicks outside `region` (device pixels
// of the window, maybe empty) pass through to whatever lies below. Where no compositing
// manager runs, the window's visible shape is cut to the region too, since its
// transparent pixels would otherwise show black.
class WindowShape {
public:
    virtual ~WindowShape() = default;

    // Creates the native window when it does not exist yet.
    virtual void setDrawnRegion(QWindow& window, const QRegion& region) = 0;

    // The X11 shape extension; does nothing on other platforms.
    static WindowShape& standard();
};
