#pragma once

#include <QByteArray>

// One accepted connection of the daemon's socket, owned by whoever answers it.
// reply() writes the line in one non-blocking write (a short or failed write is
// not retried) and closes, unless the connection was kept open (a lease of the
// keyboard); a connection dropped without a reply just closes.
class DaemonClientConnection {
public:
    explicit DaemonClientConnection(int fd) : m_fd(fd) {}
    ~DaemonClientConnection() { close(); }
    DaemonClientConnection(const DaemonClientConnection&) = delete;
    DaemonClientConnection& operator=(const DaemonClientConnection&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    void keepOpenAfterReply() { m_keepOpen = true; }
    void reply(const QByteArray& line);
    void close();

private:
    int m_fd;
    bool m_keepOpen = false;
};
