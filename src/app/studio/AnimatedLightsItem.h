#pragma once

#include "foundation/Scheduler.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// A painted item that redraws every 33 ms on the scheduler while it is on screen
// (visible, in a window that is shown) and not at all otherwise. What it draws
// depends on the absolute time only: seconds() is the clock's time since 1970.
class AnimatedLightsItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)
public:
    static constexpr std::chrono::milliseconds framePeriod{33};

    explicit AnimatedLightsItem(QQuickItem* parent = nullptr);

    bool isAnimating() const;
    double seconds() const;

signals:
    void isAnimatingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateTimer();

    Scheduler& m_scheduler;
    ScopedTimer m_timer;
    QMetaObject::Connection m_windowVisible;
};
