#pragma once

#include "platform/ScreenLayout.h"

// The screens of QGuiApplication; the primary screen is the main one. Screens added
// or removed, a new primary screen and every geometry change of a screen are told
// as one `changed` per turn of the event loop, however many arrive in it.
class QtScreenLayout final : public ScreenLayout {
public:
    QtScreenLayout();

    QList<ScreenFrame> screens() const override;
    std::optional<ScreenFrame> mainScreen() const override;
    QRectF flipped(const QRectF& rect) const override;

    static ScreenFrame frameOf(const QScreen& screen);

private:
    void watch(QScreen* screen);
    void schedule();

    bool m_pending = false;
};
