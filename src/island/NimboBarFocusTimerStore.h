#pragma once

#include "foundation/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;
class UserDefaults;

// The one focus timer: a 25-minute countdown the island starts and pauses. A running
// countdown keeps its end moment in the user defaults, so it runs on towards the
// same moment across a relaunch; the end moment, not the count of ticks, decides
// what is left. At zero it stops and stands at 25:00 again.
class NimboBarFocusTimerStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qint64 remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
public:
    static constexpr qint64 defaultDurationSeconds = 1500;
    static constexpr const char* kRemainingSecondsKey = "nimbobar.focus.remainingSeconds";
    static constexpr const char* kIsRunningKey = "nimbobar.focus.isRunning";
    static constexpr const char* kEndDateKey = "nimbobar.focus.endDate";

    // Loads the stored countdown. Without a store or scheduler (null) it uses the
    // standard ones in force when it reads or starts ticking. Not default
    // constructible, so that QML takes the shared one through create().
    NimboBarFocusTimerStore(UserDefaults* store, Scheduler* scheduler, QObject* parent = nullptr);
    ~NimboBarFocusTimerStore() override;

    // The process's timer, made on first use.
    static NimboBarFocusTimerStore& shared();
    static NimboBarFocusTimerStore* create(QQmlEngine*, QJSEngine*);

    qint64 remainingSeconds() const { return m_remainingSeconds; }
    bool isRunning() const { return m_isRunning; }
    // "m:ss" of the seconds left (never below 0): 25:00, 0:59, 60:00.
    QString displayText() const;
    // 1 − left / 1500.
    double progress() const;

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void start();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void reset();

signals:
    void remainingSecondsChanged();
    void isRunningChanged();
    // After every stored write.
    void changed();

private:
    UserDefaults& defaults() const;
    Scheduler& scheduler() const;
    QDateTime now() const;
    // The whole seconds from now to `end`, rounded up, never below 0.
    qint64 secondsUntil(const QDateTime& end) const;
    void setRemainingSeconds(qint64 seconds);
    void setRunning(bool running);
    void persist();
    void startTicking();
    void stopTicking();
    void tick();
    void finish();

    UserDefaults* m_defaults;
    Scheduler* m_scheduler;
    qint64 m_remainingSeconds = defaultDurationSeconds;
    bool m_isRunning = false;
    std::optional<ScopedTimer> m_tickTimer;
};
