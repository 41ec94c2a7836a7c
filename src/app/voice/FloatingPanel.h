#pragma once

#include <QRectF>

// A floating, non-activating panel as the voice panels drive it. Frames are in
// bottom-left screen coordinates (y upwards).
class FloatingPanel {
public:
    virtual ~FloatingPanel() = default;

    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF& frame) = 0;
    // In front of every application, without taking the focus.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isOrderedIn() const = 0;
};
