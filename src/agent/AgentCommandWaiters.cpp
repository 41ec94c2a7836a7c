/*
 * Pairs each command frame with the reply that carries the same command byte. wait() stores a
 * completion under that byte and starts its time-out; the reply, the time-out or answerAll() then
 * ends in finish(). A frame that wait() refuses has its completion called before wait() returns.
 */
#include "agent/AgentCommandWaiters.h"

namespace {

bool framed(const QByteArray& frame, qsizetype minimum)
{
    return frame.size() >= minimum && quint8(frame[0]) == 0xAA && quint8(frame[1]) == 0xBB
           && quint8(frame[frame.size() - 2]) == 0xCC && quint8(frame[frame.size() - 1]) == 0xDD;
}

}  // namespace

AgentCommandWaiters::~AgentCommandWaiters()
{
    // The timers capture this, so they are cancelled here; completions still waiting are dropped
    // uncalled.
    for (const Waiter& waiter : std::as_const(m_waiters))
        m_scheduler.cancel(waiter.timeout);
}

bool AgentCommandWaiters::wait(const QByteArray& frame, std::chrono::milliseconds timeout,
                               AgentKeyboardLink::CommandCompletion completion)
{
    if (!framed(frame, 5) || m_waiters.contains(quint8(frame[2]))) {
        completion(std::nullopt);
        return false;
    }
    const quint8 command = quint8(frame[2]);
    const Scheduler::TimerId id = m_scheduler.singleShot(timeout, [this, command] { finish(command, std::nullopt); });
    m_waiters.insert(command, {std::move(completion), id});
    return true;
}

bool AgentCommandWaiters::answer(const QByteArray& reply)
{
    // A reply needs one byte more than the shortest command, so that byte 3 is a status and not
    // the CC of the trailer.
    if (!framed(reply, 6) || !m_waiters.contains(quint8(reply[2])))
        return false;
    finish(quint8(reply[2]), quint8(reply[3]));
    return true;
}

void AgentCommandWaiters::answerAll()
{
    const QList<quint8> commands = m_waiters.keys();
    for (const quint8 command : commands)
        finish(command, std::nullopt);
}

void AgentCommandWaiters::finish(quint8 command, std::optional<quint8> status)
{
    const auto it = m_waiters.find(command);
    if (it == m_waiters.end())
        return;
    // The entry leaves the hash before its completion runs, so the completion may wait on the same
    // command byte again.
    Waiter waiter = std::move(*it);
    m_waiters.erase(it);
    m_scheduler.cancel(waiter.timeout);
    waiter.completion(status);
}
