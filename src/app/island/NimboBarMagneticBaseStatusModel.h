#pragma once

#include "island/NimboBarFocusTimerStore.h"
#include "island/NimboBarState.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the status strip at the foot of the island keyboard
// (NimboBarMagneticBaseStatus): the link, the focus button, the battery while
// connected and the lever once known, from the island state's link, battery and
// lever fields and the focus timer. It follows both as they change. Without a
// state it reads as a default one; without a timer it uses the shared one.
class NimboBarMagneticBaseStatusModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NimboBarState* state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(NimboBarFocusTimerStore* focusTimer READ focusTimer WRITE setFocusTimer NOTIFY changed)

    Q_PROPERTY(QColor linkDotColor READ linkDotColor NOTIFY changed)
    Q_PROPERTY(QString linkText READ linkText NOTIFY changed)
    Q_PROPERTY(bool focusRunning READ focusRunning NOTIFY changed)
    Q_PROPERTY(QString focusTitle READ focusTitle NOTIFY changed)
    Q_PROPERTY(QColor focusColor READ focusColor NOTIFY changed)
    Q_PROPERTY(bool showsBattery READ showsBattery NOTIFY changed)
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(bool showsLever READ showsLever NOTIFY changed)
    Q_PROPERTY(QString leverText READ leverText NOTIFY changed)
public:
    explicit NimboBarMagneticBaseStatusModel(QObject* parent = nullptr);

    NimboBarState* state() const { return m_state; }
    void setState(NimboBarState* state);
    NimboBarFocusTimerStore* focusTimer() const;
    void setFocusTimer(NimboBarFocusTimerStore* timer);

    // Green (0.26, 0.91, 0.42) while anyone is connected to the keyboard (the
    // application's link, the daemon, another window), else white at 0.2.
    QColor linkDotColor() const;
    // Who is connected (NimboBarOtherHolders::linkText): "Connected", "Via Agent",
    // "Other window" or "Offline".
    QString linkText() const;
    bool focusRunning() const;
    // "专注中" while the timer runs, else "专注".
    QString focusTitle() const;
    // Warm (1, 0.78, 0.28) while the timer runs, else white at 0.45.
    QColor focusColor() const;
    // Only the application's own link hears the battery.
    bool showsBattery() const { return connected(); }
    // The level and "%": "75%".
    QString batteryText() const;
    bool showsLever() const;
    // "Auto" or "Ask".
    QString leverText() const;

    // Pauses a running timer, starts a paused one.
    Q_INVOKABLE void toggleFocus();

signals:
    void changed();

private:
    bool connected() const;

    QPointer<NimboBarState> m_state;
    QPointer<NimboBarFocusTimerStore> m_focusTimer;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_timerConnection;
};
