#pragma once

#include "foundation/Scheduler.h"
#include "island/NimboBarCompactNotchModel.h"
#include "island/NimboBarCompactSlotContent.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class NimboBarFocusTimerStore;

// What one side of the resting capsule shows of its model: its slot, settled anew
// whenever the model changes, the focus timer publishes or, while the slot shows
// the clock, a minute turns (the clock's entries fall on minute boundaries).
// The two sides' models add the rest of their side.
class NimboBarCompactNotchContentModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(NimboBarCompactNotchModel model READ model WRITE setModel NOTIFY contentChanged)
    Q_PROPERTY(NimboBarCompactSlotContent slot READ slot NOTIFY contentChanged)
public:
    enum class Side { leading, trailing };

    const NimboBarCompactNotchModel& model() const { return m_model; }
    void setModel(const NimboBarCompactNotchModel& model);
    const NimboBarCompactSlotContent& slot() const { return m_slot; }

    // Another focus timer than the shared one, for tests.
    void setFocusTimer(NimboBarFocusTimerStore* timer);
    bool isClockTicking() const { return m_clockTimer.isActive(); }

signals:
    void contentChanged();

protected:
    NimboBarCompactNotchContentModel(Side side, QObject* parent);

private:
    bool showsClock() const;
    void refresh();
    void scheduleClock();

    Side m_side;
    Scheduler& m_scheduler;
    ScopedTimer m_clockTimer;
    QPointer<NimboBarFocusTimerStore> m_focusTimer;
    QMetaObject::Connection m_timerConnection;
    NimboBarCompactNotchModel m_model;
    NimboBarCompactSlotContent m_slot;
};
