/*
 * Computes the island's hover rectangles and side width from a screen's frame, with no state. y
 * grows upwards, so a zone hangs from the screen's top edge by subtracting its height from
 * top(frame).
 */
#include "island/NimboBarNotchLayout.h"

#include <algorithm>

namespace NimboBarNotchLayout {

namespace {

qreal top(const QRectF& rect) { return rect.y() + rect.height(); }

}  // namespace

qreal compactSideWidth(const NotchScreen& screen, qreal islandWidth)
{
    // The optional widths are read only after hasCameraHousing() says yes. Without a housing, an
    // island of 500 gives (500 - 300) / 2 = 100 a side, and one of 400 gives 50, raised to 72.
    const qreal notch = screen.hasCameraHousing()
                            ? screen.screen.frame.width() - *screen.auxiliaryTopLeftWidth - *screen.auxiliaryTopRightWidth
                            : kDefaultNotchWidth;
    return std::max((islandWidth - notch) / 2, kMinimumSideWidth);
}

QRectF topHotZone(const NotchScreen& screen, qreal islandWidth)
{
    const qreal inset = screen.safeAreaTopInset;
    // An inset of 38 gives 50, raised to 58; an inset of 50 gives 62.
    const qreal height = std::max(inset > 0 ? inset + kSafeAreaExtra : kHotZoneMinimumHeight, kHotZoneMinimumHeight);
    const QRectF& frame = screen.screen.frame;
    return {frame.center().x() - islandWidth / 2, top(frame) - height, islandWidth, height};
}

QRectF expandedRetentionRect(const ScreenFrame& screen, qreal islandWidth)
{
    const qreal width = islandWidth + kRetentionMargin;
    const QRectF& frame = screen.frame;
    return {frame.center().x() - width / 2, top(frame) - kRetentionHeight, width, kRetentionHeight};
}

bool contains(const QRectF& rect, const QPointF& point)
{
    return point.x() >= rect.x() && point.x() < rect.x() + rect.width() && point.y() >= rect.y()
           && point.y() <= top(rect);
}

}  // namespace NimboBarNotchLayout
