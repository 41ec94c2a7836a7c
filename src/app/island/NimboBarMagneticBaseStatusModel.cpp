/*
 * Derives the texts, colours and flags of a status display from the island state and a focus
 * timer, working each out on every read and storing none. Changes of the state or of the timer's
 * running flag are passed on as one shared signal, after which readers ask again. Either source
 * can be swapped, and its setter then moves the connection to the new one.
 */
#include "app/island/NimboBarMagneticBaseStatusModel.h"

#include "island/NimboBarFocusTimerStore.h"
#include "island/NimboBarState.h"

NimboBarMagneticBaseStatusModel::NimboBarMagneticBaseStatusModel(QObject* parent) : QObject(parent)
{
    // Null selects the shared timer, so the connection to it is in place from construction on.
    setFocusTimer(nullptr);
}

void NimboBarMagneticBaseStatusModel::setState(NimboBarState* state)
{
    if (state == m_state)
        return;
    m_state = state;
    // The old state's signal is cut even when the new state is null; the getters then fall back to
    // Offline, 0% and no lever.
    disconnect(m_stateConnection);
    if (state)
        m_stateConnection = connect(state, &NimboBarState::changed, this, &NimboBarMagneticBaseStatusModel::changed);
    emit changed();
}

NimboBarFocusTimerStore* NimboBarMagneticBaseStatusModel::focusTimer() const { return m_focusTimer.data(); }

void NimboBarMagneticBaseStatusModel::setFocusTimer(NimboBarFocusTimerStore* timer)
{
    NimboBarFocusTimerStore* chosen = timer ? timer : &NimboBarFocusTimerStore::shared();
    if (chosen == m_focusTimer)
        return;
    m_focusTimer = chosen;
    disconnect(m_timerConnection);
    m_timerConnection =
        connect(chosen, &NimboBarFocusTimerStore::isRunningChanged, this, &NimboBarMagneticBaseStatusModel::changed);
    emit changed();
}

bool NimboBarMagneticBaseStatusModel::connected() const { return m_state && m_state->keyboardConnected(); }

QColor NimboBarMagneticBaseStatusModel::linkDotColor() const
{
    // Dot and link text both weigh the other holder, which connected() leaves out.
    return m_state && NimboBarOtherHolders::linked(m_state->keyboardConnected(), m_state->keyboardOtherHolder()) ? QColor::fromRgbF(0.26f, 0.91f, 0.42f) : QColor::fromRgbF(1, 1, 1, 0.2f);
}

QString NimboBarMagneticBaseStatusModel::linkText() const
{
    return m_state ? NimboBarOtherHolders::linkText(m_state->keyboardConnected(), m_state->keyboardOtherHolder())
                   : QStringLiteral("Offline");
}

bool NimboBarMagneticBaseStatusModel::focusRunning() const { return m_focusTimer && m_focusTimer->isRunning(); }

QString NimboBarMagneticBaseStatusModel::focusTitle() const
{
    return focusRunning() ? QStringLiteral("专注中") : QStringLiteral("专注");
}

QColor NimboBarMagneticBaseStatusModel::focusColor() const
{
    return focusRunning() ? QColor::fromRgbF(1, 0.78f, 0.28f) : QColor::fromRgbF(1, 1, 1, 0.45f);
}

QString NimboBarMagneticBaseStatusModel::batteryText() const
{
    return QString::number(m_state ? m_state->batteryLevel() : 0) + QLatin1Char('%');
}

bool NimboBarMagneticBaseStatusModel::showsLever() const { return m_state && m_state->leverKnown(); }

QString NimboBarMagneticBaseStatusModel::leverText() const
{
    // "Ask" is also the answer without a state, so it proves nothing by itself; showsLever tells
    // whether the position is known.
    return m_state && m_state->leverIsAuto() ? QStringLiteral("Auto") : QStringLiteral("Ask");
}

void NimboBarMagneticBaseStatusModel::toggleFocus()
{
    if (m_focusTimer)
        m_focusTimer->toggle();
}
