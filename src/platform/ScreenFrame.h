#pragma once

#include <QRectF>
#include <QString>

// One screen in bottom-left coordinates: the origin is the primary screen's
// bottom-left corner and y grows upwards. `visibleFrame` leaves out the panels
// and docks of the desktop. `name` is the system's name of the screen (its output),
// which stays the same when its geometry changes.
struct ScreenFrame {
    QRectF frame;
    QRectF visibleFrame;
    QString name{};

    bool operator==(const ScreenFrame&) const = default;
};
