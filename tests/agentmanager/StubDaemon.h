#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A stand-in for the daemon on a socket path of the test's choosing: each connection
// is read once and answered with the set reply (an empty reply closes without one).
// Records what every connection sent.
class StubDaemon {
public:
    StubDaemon(const QString& socketPath, QByteArray reply);
    ~StubDaemon();
    StubDaemon(const StubDaemon&) = delete;
    StubDaemon& operator=(const StubDaemon&) = delete;

    bool listening() const { return m_fd >= 0; }
    void setReply(const QByteArray& reply);
    // Requests so far, one per connection (empty for a connection that sent nothing).
    QList<QByteArray> requests() const;
    // Waits until `count` connections have been served.
    bool waitForRequests(int count, int timeoutMs = 10000) const;

private:
    void serve();

    int m_fd = -1;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_served;
    QByteArray m_reply;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};
