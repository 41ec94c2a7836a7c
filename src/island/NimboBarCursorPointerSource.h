#pragma once

#include "island/NimboBarPointerSource.h"

class ScreenLayout;

// The pointer as the X server reports it (QCursor::pos()), flipped once into
// bottom-left coordinates. Under XWayland the server learns of the pointer only
// while it is over one of the application's X windows, so there the position counts
// only while the pointer is inside a notch panel (between its enter and leave
// events); elsewhere it is none.
class NimboBarCursorPointerSource final : public NimboBarPointerSource {
public:
    NimboBarCursorPointerSource(ScreenLayout& screens, bool onlyInsidePanels);
    // On the system's screens; only inside panels when WAYLAND_DISPLAY is set.
    NimboBarCursorPointerSource();

    std::optional<QPointF> position() const override;

    // The position's flip: the window point `global` in bottom-left coordinates.
    static QPointF flipped(const ScreenLayout& screens, const QPointF& global);

private:
    ScreenLayout& m_screens;
    bool m_onlyInsidePanels;
};
