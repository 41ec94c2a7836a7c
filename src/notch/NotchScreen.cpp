/*
 * Works out the menu bar strip of a desktop screen and the notch rectangle at its top. Because y
 * grows upwards here, a rectangle's top edge is y plus height.
 */
#include "notch/NotchScreen.h"

#include <algorithm>

namespace {

qreal maxY(const QRectF& rect) { return rect.y() + rect.height(); }

}  // namespace

NotchScreen NotchScreen::ofDesktop(const ScreenFrame& screen)
{
    NotchScreen result{screen};
    QRectF& visible = result.screen.visibleFrame;
    // A frame top of 1080 with a visible top of 1070 leaves 10, less than the minimum 24, so the
    // visible frame is cut to end at 1056.
    const qreal top = maxY(screen.frame) - std::max(maxY(screen.frame) - maxY(visible), kMinimumMenubarHeight);
    if (maxY(visible) > top)
        visible = QRectF(visible.x(), std::min(visible.y(), top), visible.width(), std::max<qreal>(0, top - visible.y()));
    return result;
}

qreal NotchScreen::menubarHeight() const { return maxY(screen.frame) - maxY(screen.visibleFrame); }

QRectF NotchScreen::notchFrameWithMenubarAsBackup() const
{
    const QRectF& frame = screen.frame;
    if (hasCameraHousing()) {
        // Both optionals hold a value here, as hasCameraHousing() has checked.
        const qreal width = frame.width() - *auxiliaryTopLeftWidth - *auxiliaryTopRightWidth;
        const qreal height = safeAreaTopInset;
        return {frame.center().x() - width / 2, maxY(frame) - height, width, height};
    }
    const qreal height = menubarHeight();
    return {frame.center().x() - 150, maxY(frame) - height, 300, height};
}
