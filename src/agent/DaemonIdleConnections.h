#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

// The daemon's accepted connections that have not sent a byte yet, oldest first,
// with the moment each is dropped. Every one gets the same idle limit, so the
// oldest is always the next to expire, and it is the one to go when the table is
// full. Holds descriptors without owning them. Socket thread only.
class DaemonIdleConnections {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // `deadline` is never earlier than that of the one added before.
    void add(int fd, TimePoint deadline) { m_entries.push_back({fd, deadline}); }
    void remove(int fd);
    // The oldest one's deadline; the table must not be empty.
    TimePoint nextDeadline() const { return m_entries.front().deadline; }
    // Takes the oldest one out; its descriptor.
    int takeOldest();

private:
    struct Entry {
        int fd;
        TimePoint deadline;
    };
    // Short but in a flood; a scan even then costs less than keeping an index.
    std::deque<Entry> m_entries;
};
