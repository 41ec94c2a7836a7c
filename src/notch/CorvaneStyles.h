/*
 * Forwards QML calls to the static factories of CorvaneStyle; the object keeps no state of its
 * own.
 */
#pragma once

#include "notch/CorvaneStyle.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Makes styles in QML: `CorvaneStyles.notch(15, 20)`, `CorvaneStyles.floating()`
// (the presets without arguments), `CorvaneStyles.automatic()`.
class CorvaneStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The default radii repeat those of CorvaneStyle::notch and must change with them, or the QML
    // and C++ presets drift apart.
    Q_INVOKABLE CorvaneStyle notch(qreal topCornerRadius = 15, qreal bottomCornerRadius = 20) const
    {
        return CorvaneStyle::notch(topCornerRadius, bottomCornerRadius);
    }
    Q_INVOKABLE CorvaneStyle floating(qreal cornerRadius = 20) const { return CorvaneStyle::floating(cornerRadius); }
    Q_INVOKABLE CorvaneStyle automatic() const { return CorvaneStyle::automatic(); }
};
