#pragma once

#include <QRectF>

// One screen in bottom-left coordinates: the origin is the primary screen's
// bottom-left corner and y grows upwards. `visibleFrame` leaves out the panels
// and docks of the desktop.
struct ScreenFrame {
    QRectF frame;
    QRectF visibleFrame;

    bool operator==(const ScreenFrame&) const = default;
};
