#pragma once

#include "ui/AnimationFrameClient.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QJSEngine;
class QQmlEngine;

// One clock for the small animations that are pure functions of the time (the
// assistant's pet marks, typing dots and status dots): while any AnimationClockUser
// is on screen it rides the shared frame ticker, so `seconds` moves once a frame
// (at most 30 times a second) and `coarseSeconds` at most 20 times a second; with
// none on screen it takes no ticks. Times are seconds since 2001-01-01 00:00 UTC.
// GUI thread only.
class AnimationClock : public QObject, public AnimationFrameClient {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double seconds READ seconds NOTIFY frame)
    Q_PROPERTY(double coarseSeconds READ coarseSeconds NOTIFY coarseFrame)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
public:
    // 2001-01-01 00:00 UTC in seconds since 1970.
    static constexpr double referenceDate = 978307200.0;
    static constexpr std::chrono::milliseconds coarsePeriod{50};

    static AnimationClock& shared();
    static AnimationClock* create(QQmlEngine*, QJSEngine*);

    // The current frame's time while running, else the standard clock's now.
    double seconds() const;
    // The last frame at least coarsePeriod after the one before it.
    double coarseSeconds() const;
    bool isRunning() const { return m_users > 0; }
    int userCount() const { return m_users; }

    // A user came on screen or left it.
    void addUser();
    void removeUser();

    void advanceFrame() override;

signals:
    void frame();
    void coarseFrame();
    void isRunningChanged();

private:
    AnimationClock() = default;
    static double now();

    int m_users = 0;
    double m_seconds = 0;
    double m_coarseSeconds = 0;
};
