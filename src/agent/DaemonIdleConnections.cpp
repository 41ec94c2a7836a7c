#include "agent/DaemonIdleConnections.h"

#include <algorithm>
#include <iterator>

void DaemonIdleConnections::remove(int fd)
{
    // From the newest: the one that speaks has mostly just connected.
    const auto it = std::find_if(m_entries.rbegin(), m_entries.rend(), [fd](const Entry& entry) { return entry.fd == fd; });
    if (it != m_entries.rend())
        m_entries.erase(std::next(it).base());
}

int DaemonIdleConnections::takeOldest()
{
    const int fd = m_entries.front().fd;
    m_entries.pop_front();
    return fd;
}
