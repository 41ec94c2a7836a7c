/*
 * Searches one list in arrival order from the front, so the first match for a command is its
 * oldest waiter.
 */
#include "keyboard/QivletResponseWaiters.h"

#include <algorithm>

QivletResponseWaiters::Id QivletResponseWaiters::add(quint8 command, Completion completion)
{
    const Id id = m_nextId++;
    m_waiters.push_back(Waiter{id, command, std::move(completion)});
    return id;
}

bool QivletResponseWaiters::remove(Id id)
{
    return std::erase_if(m_waiters, [id](const Waiter& w) { return w.id == id; }) > 0;
}

bool QivletResponseWaiters::complete(quint8 command, quint8 status, const QByteArray& payload)
{
    const auto it = std::find_if(m_waiters.begin(), m_waiters.end(), [command](const Waiter& w) { return w.command == command; });
    if (it == m_waiters.end())
        return false;
    // Moved out and erased before the call, because the completion may itself add, remove or
    // complete waiters, and its own entry must not be destroyed while it runs.
    Completion completion = std::move(it->completion);
    m_waiters.erase(it);
    if (completion)
        completion(status, payload);
    return true;
}

bool QivletResponseWaiters::isWaiting(quint8 command) const
{
    return std::any_of(m_waiters.begin(), m_waiters.end(), [command](const Waiter& w) { return w.command == command; });
}
