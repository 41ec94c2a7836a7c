/*
 * Collects work under a lock on the socket thread and runs it in batches on the main thread, with
 * at most one wake pending at a time.
 */
#include "agent/DaemonHandOverQueue.h"

void DaemonHandOverQueue::push(Work work, bool clientWaits, TimePoint now)
{
    {
        const std::lock_guard lock(m_lock);
        m_work.push_back(std::move(work));
        if (m_wakePending)
            return;  // goes with the drain already asked for
    }
    if (clientWaits || m_delay.count() <= 0)
        wake();
    else if (!m_due)
        m_due = now + m_delay;
}

void DaemonHandOverQueue::wakeIfDue(TimePoint now)
{
    if (m_due && now >= *m_due)
        wake();
}

void DaemonHandOverQueue::wake()
{
    m_due.reset();
    {
        const std::lock_guard lock(m_lock);
        if (m_wakePending || m_work.empty())
            return;
        m_wakePending = true;
    }
    m_wake();
}

std::size_t DaemonHandOverQueue::size() const
{
    const std::lock_guard lock(m_lock);
    return m_work.size();
}

void DaemonHandOverQueue::drain()
{
    std::vector<Work> batch;
    {
        const std::lock_guard lock(m_lock);
        // Taken under the lock but run outside it, so long work does not block push(). Clearing
        // the flag in the same step makes later work ask for a new wake.
        batch.swap(m_work);
        m_wakePending = false;
    }
    for (Work& work : batch) {
        work();
        work = nullptr;  // what it holds (a connection) goes now
    }
}
