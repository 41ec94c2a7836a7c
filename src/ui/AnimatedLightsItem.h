#pragma once

#include "ui/AnimationFrameClient.h"
#include "ui/ItemOnScreen.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// A painted item that redraws every 34 ms while it is on screen (visible, in a
// window that is shown and not at rest) and not at all otherwise, nor while its
// subclass holds it still. All such items share one ticker, so what is on screen
// repaints once a period, every item with the same time. What it draws depends on
// that time only: seconds() is the clock's time since 1970.
class AnimatedLightsItem : public QQuickPaintedItem, public AnimationFrameClient {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)
public:
    // Just over 1/30 s: never more than 30 frames a second.
    static constexpr std::chrono::milliseconds framePeriod{34};

    explicit AnimatedLightsItem(QQuickItem* parent = nullptr);
    ~AnimatedLightsItem() override;

    bool isAnimating() const { return m_ticking; }
    // The time of the ticker's current frame while animating, else the clock's now.
    double seconds() const;
    // Once a frame, from the ticker on the GUI thread: repaints. An item that shows
    // the frame through its properties, not by painting, overrides it.
    void advanceFrame() override { update(); }

signals:
    void isAnimatingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    // A still item takes no ticks: what it shows does not move with the time.
    void setStill(bool still);

private:
    void followTicker();

    ItemOnScreen m_onScreen;
    bool m_still = false;
    bool m_ticking = false;
};
