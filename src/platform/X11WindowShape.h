#pragma once

#include "platform/WindowShape.h"

// The input shape of the X shape extension, set on Qt's own connection. Whether a
// compositing manager runs (an owner of the selection _NET_WM_CM_S<screen>) is asked
// for each call: without one the bounding shape takes the same region, with one it is
// reset to the whole window.
class X11WindowShape final : public WindowShape {
public:
    void setDrawnRegion(QWindow& window, const QRegion& region) override;
};
