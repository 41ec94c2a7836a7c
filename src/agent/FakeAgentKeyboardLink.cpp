#include "agent/FakeAgentKeyboardLink.h"

FakeAgentKeyboardLink::FakeAgentKeyboardLink(Scheduler& scheduler, QObject* parent)
    : AgentKeyboardLink(parent), m_scheduler(scheduler)
{
}

FakeAgentKeyboardLink::~FakeAgentKeyboardLink()
{
    for (const auto id : m_timeouts)
        m_scheduler.cancel(id);
}

void FakeAgentKeyboardLink::writeLightState(quint8 state)
{
    if (m_connected)
        m_writtenStates.push_back(state);
}

void FakeAgentKeyboardLink::requestStatus(std::chrono::milliseconds timeout, StatusCompletion completion)
{
    if (!m_connected) {
        completion(std::nullopt);
        return;
    }
    ++m_statusQueries;
    m_waiters.push_back(std::move(completion));
    m_timeouts.push_back(m_scheduler.singleShot(timeout, [this] {
        if (m_waiters.empty())
            return;
        answerAll(timeoutAnswer(m_lastStatus));
    }));
}

void FakeAgentKeyboardLink::setConnected(bool connected)
{
    m_connected = connected;
    if (connected)
        return;
    m_lastStatus.reset();
    answerAll(std::nullopt);
}

void FakeAgentKeyboardLink::release()
{
    m_released = true;
    if (m_connected)
        setConnected(false);
}

void FakeAgentKeyboardLink::receiveStatus(const AgentDeviceStatus& status)
{
    m_lastStatus = status;
    emit statusReceived(status);
    answerAll(status);
}

void FakeAgentKeyboardLink::answerAll(const std::optional<AgentDeviceStatus>& status)
{
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto& waiter : waiters)
        waiter(status);
}
