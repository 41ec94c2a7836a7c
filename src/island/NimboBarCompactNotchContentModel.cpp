/*
 * Keeps one side's slot content up to date. A new model, the focus timer's changed signal and the
 * minute timer all lead to refresh(), which gathers the inputs, rebuilds the slot for its side and
 * then emits contentChanged.
 */
#include "island/NimboBarCompactNotchContentModel.h"

#include "island/NimboBarFocusTimerStore.h"

NimboBarCompactNotchContentModel::NimboBarCompactNotchContentModel(Side side, QObject* parent)
    : QObject(parent), m_side(side), m_scheduler(Scheduler::standard()), m_clockTimer(m_scheduler)
{
    // Also runs the first refresh(), so the slot is settled before construction ends.
    setFocusTimer(&NimboBarFocusTimerStore::shared());
}

void NimboBarCompactNotchContentModel::setModel(const NimboBarCompactNotchModel& model)
{
    m_model = model;
    refresh();
}

void NimboBarCompactNotchContentModel::setFocusTimer(NimboBarFocusTimerStore* timer)
{
    disconnect(m_timerConnection);
    m_focusTimer = timer;
    if (timer)
        m_timerConnection = connect(timer, &NimboBarFocusTimerStore::changed, this, &NimboBarCompactNotchContentModel::refresh);
    refresh();
}

bool NimboBarCompactNotchContentModel::showsClock() const
{
    // Goes by the chosen slot alone, so the clock keeps ticking behind a notice on the left.
    return m_side == Side::leading ? m_model.leftSlot == NimboBarLeftSlotDisplay::clock
                                   : m_model.rightSlot == NimboBarRightSlotDisplay::clock;
}

void NimboBarCompactNotchContentModel::refresh()
{
    NimboBarCompactSlotContent::Inputs inputs;
    if (m_focusTimer) {
        inputs.focusTimerText = m_focusTimer->displayText();
        inputs.focusTimerRunning = m_focusTimer->isRunning();
    }
    if (showsClock()) {
        inputs.clockText = m_scheduler.clock().now().toLocalTime().toString(QStringLiteral("HH:mm"));
        // Other refreshes leave a running timer alone; it is already aimed at the next minute.
        if (!m_clockTimer.isActive())
            scheduleClock();
    } else {
        m_clockTimer.cancel();
    }
    m_slot = m_side == Side::leading ? NimboBarCompactSlotContent::left(m_model, inputs)
                                     : NimboBarCompactSlotContent::right(m_model, inputs);
    emit contentChanged();
}

void NimboBarCompactNotchContentModel::scheduleClock()
{
    // To the next minute boundary, so the shown minute turns when the clock's does.
    constexpr qint64 minute = 60'000;
    const qint64 now = m_scheduler.clock().now().toMSecsSinceEpoch();
    // At 12:34:45.250 this is 45250, a wait of 14750 ms; on the boundary it is 0, a wait of 60000.
    // The added minute keeps times before 1970 in range: -1 gives 59999.
    const qint64 intoMinute = ((now % minute) + minute) % minute;
    m_clockTimer.startSingleShot(std::chrono::milliseconds(minute - intoMinute), [this] { refresh(); });
}
