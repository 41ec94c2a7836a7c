/*
 * Copies what the resting capsule shows out of the island state on each of its change signals,
 * refreshing all the values before announcing them once.
 */
#include "island/NimboBarCompactIslandCapsuleModel.h"

#include "island/NimboBarState.h"

NimboBarCompactIslandCapsuleModel::NimboBarCompactIslandCapsuleModel(QObject* parent) : QObject(parent) {}

void NimboBarCompactIslandCapsuleModel::setState(NimboBarState* state)
{
    if (state == m_state)
        return;
    // Otherwise the previous state would go on triggering reads of the new one.
    disconnect(m_connection);
    m_state = state;
    if (state)
        m_connection = connect(state, &NimboBarState::changed, this, &NimboBarCompactIslandCapsuleModel::read);
    emit stateChanged();
    read();
}

void NimboBarCompactIslandCapsuleModel::read()
{
    if (m_state) {
        m_model = NimboBarCompactNotchModel::fromState(*m_state);
        m_width = m_state->islandWidth();
        m_status = m_state->agentStatus();
    } else {
        // Without a state, the defaults replace the last state's values.
        m_model = {};
        m_width = 0;
        m_status = NimboBarAgentStatus::idle;
    }
    emit changed();
}
