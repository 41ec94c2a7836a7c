#pragma once

#include "platform/ScreenLayout.h"

// Test double: screens set by the test; the main one is `main` (an index into
// `list`), none when out of range. Window coordinates flip about `axis`.
// `notifyChanged` tells the observers at once.
class FakeScreenLayout final : public ScreenLayout {
public:
    QList<ScreenFrame> list;
    int main = 0;
    qreal axis = 0;

    QList<ScreenFrame> screens() const override { return list; }
    std::optional<ScreenFrame> mainScreen() const override
    {
        if (main < 0 || main >= list.size())
            return std::nullopt;
        return list.at(main);
    }
    QRectF flipped(const QRectF& rect) const override { return flippedAbout(rect, axis); }

    void notifyChanged() { emit changed(); }
};
