#pragma once

#include "platform/ScreenLayout.h"

// The screens of QGuiApplication; the primary screen is the main one.
class QtScreenLayout final : public ScreenLayout {
public:
    QList<ScreenFrame> screens() const override;
    std::optional<ScreenFrame> mainScreen() const override;
    QRectF flipped(const QRectF& rect) const override;

    static ScreenFrame frameOf(const QScreen& screen);
};
