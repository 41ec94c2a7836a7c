/*
 * Reports the pointer's position in bottom-left coordinates, or none where the reading would be
 * stale. The position passes through the panel check, then the screens' flip; the shared instance
 * serves callers that bring no screens of their own.
 */
#include "island/NimboBarCursorPointerSource.h"

#include "notch/CorvanePanel.h"
#include "platform/ScreenLayout.h"

#include <QCursor>

NimboBarCursorPointerSource::NimboBarCursorPointerSource(ScreenLayout& screens, bool onlyInsidePanels)
    : m_screens(screens), m_onlyInsidePanels(onlyInsidePanels)
{
}

NimboBarCursorPointerSource::NimboBarCursorPointerSource()
    : NimboBarCursorPointerSource(ScreenLayout::standard(), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
{
}

std::optional<QPointF> NimboBarCursorPointerSource::position() const
{
    // This comes before the cursor is read, since QCursor::pos() returns a point even when the
    // server no longer follows the pointer.
    if (m_onlyInsidePanels && !CorvanePanel::anyContainsPointer())
        return std::nullopt;
    return flipped(m_screens, QCursor::pos());
}

QPointF NimboBarCursorPointerSource::flipped(const ScreenLayout& screens, const QPointF& global)
{
    // The rectangle has zero size, so its top-left corner is the flipped point itself, with no
    // height to add or subtract.
    return screens.flipped(QRectF(global, QSizeF(0, 0))).topLeft();
}

NimboBarPointerSource& NimboBarPointerSource::standard()
{
    static NimboBarCursorPointerSource source;
    return source;
}
