/*
 * Holds the keyboards in range and the adapter and permission state that centrals read. Changes go
 * out as signals, to which each central made here connects itself.
 */
#include "platform/SimulatedBleTransport.h"

#include "platform/SimulatedBleCentral.h"
#include "platform/SimulatedKeyboard.h"

SimulatedBleTransport::SimulatedBleTransport(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_keyboard(new SimulatedKeyboard(this))
{
    m_keyboards.append(m_keyboard);
}

SimulatedBleTransport::~SimulatedBleTransport() = default;

void SimulatedBleTransport::addKeyboard(SimulatedKeyboard* keyboard)
{
    // Null and duplicates are ignored without a signal.
    if (keyboard && !m_keyboards.contains(keyboard)) {
        m_keyboards.append(keyboard);
        emit keyboardsChanged();
    }
}

void SimulatedBleTransport::removeKeyboard(SimulatedKeyboard* keyboard)
{
    if (m_keyboards.removeAll(keyboard) > 0)
        emit keyboardsChanged();
}

QList<SimulatedKeyboard*> SimulatedBleTransport::keyboards() const
{
    // A destroyed keyboard leaves a null QPointer behind, which is skipped here; centrals learn of
    // the loss from the keyboard's destroyed signal.
    QList<SimulatedKeyboard*> list;
    for (const auto& k : m_keyboards) {
        if (k)
            list.append(k);
    }
    return list;
}

void SimulatedBleTransport::setAuthorization(Authorization authorization)
{
    // Compares the resulting state, not the setting. While use is denied, switching the adapter
    // off emits nothing, and the change shows once permission returns.
    const auto before = centralState();
    m_authorization = authorization;
    if (centralState() != before)
        emit centralStateChanged(centralState());
}

void SimulatedBleTransport::setAdapterState(BleCentral::State state)
{
    const auto before = centralState();
    m_adapterState = state;
    if (centralState() != before)
        emit centralStateChanged(centralState());
}

BleCentral::State SimulatedBleTransport::centralState() const
{
    if (m_authorization == Authorization::Denied || m_authorization == Authorization::Restricted)
        return BleCentral::State::Unauthorized;
    return m_adapterState;
}

std::unique_ptr<BleCentral> SimulatedBleTransport::createCentral()
{
    return std::make_unique<SimulatedBleCentral>(*this);
}
