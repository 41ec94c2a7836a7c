/*
 * Stands in for a panel's window with plain public members, which a test can set or read directly
 * instead of opening a real window.
 */
#pragma once

#include "app/voice/FloatingPanel.h"

// Records what the voice panels do with their window.
class FakeFloatingPanel final : public FloatingPanel {
public:
    QRectF currentFrame;
    bool orderedIn = false;
    // Grows with every call, even when the panel is in already, and ordering out does not reset
    // it.
    int ordersFront = 0;

    QRectF frame() const override { return currentFrame; }
    void setFrame(const QRectF& frame) override { currentFrame = frame; }
    void orderFront() override
    {
        orderedIn = true;
        ++ordersFront;
    }
    void orderOut() override { orderedIn = false; }
    bool isOrderedIn() const override { return orderedIn; }
};
