#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// A spring given by its response (seconds, the period of the undamped spring) and its
// damping fraction (1 critically damped, less overshoots), with unit mass and no
// initial velocity. `easing` is its exact step response over `duration`, the time after
// which the spring stays within 0.5 % of its target, so an animation with both moves
// like the spring. An animation interrupted on its way starts the curve again from where
// it stands, without the velocity it had. A response or damping that is not positive
// makes an immediate change (duration 0).
class CorvaneSpring {
    Q_GADGET
    QML_VALUE_TYPE(corvaneSpring)
    Q_PROPERTY(qreal response READ response CONSTANT)
    Q_PROPERTY(qreal dampingFraction READ dampingFraction CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)

public:
    CorvaneSpring() = default;
    CorvaneSpring(qreal response, qreal dampingFraction);

    qreal response() const { return m_response; }
    qreal dampingFraction() const { return m_damping; }
    // Milliseconds, the settling time rounded up.
    int duration() const;
    qreal settlingTime() const { return m_settling; }
    QEasingCurve easing() const { return m_easing; }

    // The position at `seconds` of a spring released at 0 towards 1.
    qreal value(qreal seconds) const;

    // Equal parameters.
    bool operator==(const CorvaneSpring& other) const
    {
        return m_response == other.m_response && m_damping == other.m_damping;
    }

private:
    qreal m_response = 0;
    qreal m_damping = 1;
    qreal m_settling = 0;
    QEasingCurve m_easing{QEasingCurve::Linear};
};
