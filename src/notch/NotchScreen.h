#pragma once

#include "platform/ScreenFrame.h"

#include <QRectF>

#include <optional>

// What the notch is measured from: a screen's frame and visible frame (bottom-left
// coordinates, points) and, on a screen with a camera housing, the widths of the
// unobscured strips of the menu bar left and right of it and the top inset of its
// safe area.
struct NotchScreen {
    ScreenFrame screen{};
    std::optional<qreal> auxiliaryTopLeftWidth{};
    std::optional<qreal> auxiliaryTopRightWidth{};
    qreal safeAreaTopInset = 0;

    // The least menu bar the desktop's screens count with: a desktop without a top panel
    // still gets a notch to show.
    static constexpr qreal kMinimumMenubarHeight = 24;

    // A screen of the desktop: no camera housing, no safe-area inset, and a menu bar as
    // high as the strip the desktop keeps free at its top, at least 24 points.
    static NotchScreen ofDesktop(const ScreenFrame& screen);

    // Both strips beside a camera housing are reported; one alone does not count.
    bool hasCameraHousing() const { return auxiliaryTopLeftWidth && auxiliaryTopRightWidth; }
    // The frame's top minus the visible frame's top.
    qreal menubarHeight() const;

    // The notch, centred at the top of the screen: the gap between the two strips and
    // as high as the safe-area inset on a screen with a camera housing, else 300 wide
    // and as high as the menu bar (0 high when the visible frame reaches the top).
    QRectF notchFrameWithMenubarAsBackup() const;
};
