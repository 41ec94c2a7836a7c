#pragma once

#include <QObject>

// The desktop's reduce-motion accessibility setting.
class DesktopReduceMotion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool reduceMotion() const = 0;

    // The desktop's own, read through the settings portal; created on first use.
    static DesktopReduceMotion& standard();

signals:
    void reduceMotionChanged();
};
