#include "agent/DaemonClientConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

void DaemonClientConnection::reply(const QByteArray& line)
{
    if (m_fd < 0)
        return;
    // A reply line is far below any socket buffer; MSG_DONTWAIT keeps a client
    // that does not read from ever blocking the writer, MSG_NOSIGNAL keeps a
    // client that has gone from raising SIGPIPE.
    ssize_t n;
    do {
        n = ::send(m_fd, line.constData(), static_cast<size_t>(line.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (!m_keepOpen)
        close();
}

void DaemonClientConnection::close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
