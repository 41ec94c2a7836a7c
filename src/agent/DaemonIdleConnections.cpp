#include "agent/DaemonIdleConnections.h"

void DaemonIdleConnections::add(int fd, TimePoint deadline)
{
    m_entries.push_back({fd, deadline});
    m_index[fd] = std::prev(m_entries.end());
}

void DaemonIdleConnections::remove(int fd)
{
    const auto it = m_index.find(fd);
    if (it == m_index.end())
        return;
    m_entries.erase(it->second);
    m_index.erase(it);
}

int DaemonIdleConnections::takeOldest()
{
    const int fd = m_entries.front().fd;
    m_index.erase(fd);
    m_entries.pop_front();
    return fd;
}
