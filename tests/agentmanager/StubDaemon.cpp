/*
 * Answers local stream connections one at a time on a background thread that starts only once bind
 * and listen succeed. The mutex guards the reply and the recorded requests, which the test's
 * threads share with it.
 */
#include "StubDaemon.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

StubDaemon::StubDaemon(const QString& socketPath, QByteArray reply) : m_reply(std::move(reply))
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un addr{};
    // An equal length is refused too, keeping a terminating zero; listening() then stays false.
    if (path.size() >= static_cast<qsizetype>(sizeof addr.sun_path))
        return;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 8) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_thread = std::thread([this] { serve(); });
}

StubDaemon::~StubDaemon()
{
    // Set before the shutdown, so the failed accept sees it and serve() returns.
    m_stopping = true;
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);  // wakes the accept
    if (m_thread.joinable())
        m_thread.join();
    // Closed after the join, so the thread never uses a reused descriptor number.
    if (m_fd >= 0)
        ::close(m_fd);
}

void StubDaemon::setReply(const QByteArray& reply)
{
    std::lock_guard lock(m_mutex);
    m_reply = reply;
}

QList<QByteArray> StubDaemon::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool StubDaemon::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // Returns false if the timeout passes first.
    return m_served.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

void StubDaemon::serve()
{
    while (!m_stopping) {
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        char buffer[1024];
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        QByteArray reply;
        {
            std::lock_guard lock(m_mutex);
            // Copied after the read, so a setReply() made while a client is still silent applies
            // to it.
            reply = m_reply;
            m_requests.append(n > 0 ? QByteArray(buffer, n) : QByteArray());
        }
        if (n > 0 && !reply.isEmpty())
            (void)::send(client, reply.constData(), static_cast<size_t>(reply.size()), MSG_NOSIGNAL);
        ::close(client);
        m_served.notify_all();
    }
}
