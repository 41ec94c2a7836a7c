#pragma once

#include "app/agent/AgentPetFrame.h"
#include "app/agent/AgentPetLiveStyle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The motion of the assistant's pet marks, typing dots and status dots as pure
// functions of the time t (seconds since 2001-01-01 UTC): every mark with the same
// period moves in step, and nothing is kept between frames. QML calls them on each
// frame of the animation clock.
class AgentPetMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr double shortestPeriod = 0.45;

    static AgentPetMotion* create(QQmlEngine*, QJSEngine*);

    // Periods below shortestPeriod, and those that are not a number, run at it.
    static double effectivePeriod(double period);
    // 0 … 1 … 0 once a period, along a sine.
    static double phase(double t, double period);
    static AgentPetFrame frame(AgentPetLiveStyle style, double phase);
    // A style by its raw value; an unknown one moves as idleBreathe.
    static AgentPetLiveStyle styleNamed(const QString& style);
    // 0 … 1 … 0 along a sine of 3.2 rad/s while active; 1 while not.
    static double statusPulse(double t, bool active);
    static double statusDotOpacity(double pulse) { return 0.55 + 0.45 * pulse; }
    static double statusDotScale(double pulse) { return 0.85 + 0.2 * pulse; }
    // The vertical offset of typing dot `index`: it bobs between +2 (down) and −3
    // points, easing in and out over 0.38 s each way, 0.12 s behind the dot before.
    static double typingDotOffset(double t, int index);

    // For QML.
    Q_INVOKABLE AgentPetFrame frameAt(const QString& style, double t, double period) const;
    Q_INVOKABLE double statusDotOpacityAt(double t, bool active) const { return statusDotOpacity(statusPulse(t, active)); }
    Q_INVOKABLE double statusDotScaleAt(double t, bool active) const { return statusDotScale(statusPulse(t, active)); }
    Q_INVOKABLE double typingDotOffsetAt(double t, int index) const { return typingDotOffset(t, index); }

private:
    using QObject::QObject;
};
