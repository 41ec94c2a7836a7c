/*
 * Plays the keyboard's side of the link in memory. What is written while connected is recorded for
 * the test to read back. Status requests queue until a status frame, a time-out or a disconnect
 * answers them together, while a command gets a made-up reply at once unless it is silenced.
 * Without a connection nothing is recorded and requests complete at once with none.
 */
#include "agent/FakeAgentKeyboardLink.h"

FakeAgentKeyboardLink::FakeAgentKeyboardLink(Scheduler& scheduler, QObject* parent)
    : AgentKeyboardLink(parent), m_scheduler(scheduler), m_commands(scheduler)
{
}

FakeAgentKeyboardLink::~FakeAgentKeyboardLink()
{
    // The timer callbacks capture this, so none may fire once the object is gone.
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
    // The flag changes before the waiters are answered, so a completion that asks again after a
    // disconnect gets none at once instead of queueing.
    m_connected = connected;
    if (connected) {
        emit ready();
        return;
    }
    m_lastStatus.reset();
    answerAll(std::nullopt);
    m_commands.answerAll();
}

void FakeAgentKeyboardLink::writeCommand(const QByteArray& frame, std::chrono::milliseconds timeout, CommandCompletion completion)
{
    if (!m_connected) {
        completion(std::nullopt);
        return;
    }
    m_writtenCommands.append(frame);
    if (!m_commands.wait(frame, timeout, std::move(completion)))
        return;
    // The third byte names the command and comes back in the reply: after refuse(0x10, 5) the
    // answer is AA BB 10 05 CC DD.
    const quint8 command = quint8(frame[2]);
    if (!m_silent.contains(command))
        m_commands.answer(QByteArray("\xAA\xBB", 2) + char(command) + char(m_refused.value(command, 0)) + QByteArray("\xCC\xDD", 2));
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
    // The list is emptied before the completions run, so a new request made by one of them does
    // not change the list being walked.
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto& waiter : waiters)
        waiter(status);
}
