#include "agentmanager/StudioKeyboardLease.h"

#include "agentmanager/AgentSocketClient.h"

#include <QFutureWatcher>
#include <QSocketNotifier>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

StudioKeyboardLease::StudioKeyboardLease(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

StudioKeyboardLease::~StudioKeyboardLease()
{
    m_notifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void StudioKeyboardLease::take(std::function<void(Outcome)> done)
{
    closeHeld();
    const quint64 generation = ++m_generation;
    m_pending = true;
    // The watcher belongs to the lease, so nothing is handed back once it has gone.
    auto* watcher = new QFutureWatcher<AgentSocketClient::BluetoothLease>(this);
    connect(watcher, &QFutureWatcher<AgentSocketClient::BluetoothLease>::finished, this,
            [this, watcher, generation, done = std::move(done)] {
                const AgentSocketClient::BluetoothLease answer = watcher->result();
                watcher->deleteLater();
                if (generation != m_generation) {
                    if (answer.descriptor >= 0)
                        ::close(answer.descriptor);  // no longer wanted
                    return;
                }
                m_pending = false;
                if (answer.descriptor >= 0)
                    adopt(answer.descriptor);
                if (done)
                    done(answer.descriptor >= 0 ? Outcome::granted
                         : answer.answered && answer.released ? Outcome::releasedForGood
                                                              : Outcome::noDaemon);
            });
    watcher->setFuture(QtConcurrent::run([path = m_socketPath] { return AgentSocketClient::requestBluetoothLease(path); }));
}

void StudioKeyboardLease::end()
{
    ++m_generation;
    m_pending = false;
    closeHeld();
}

void StudioKeyboardLease::adopt(int descriptor)
{
    m_descriptor = descriptor;
    m_notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StudioKeyboardLease::onReadable);
}

void StudioKeyboardLease::closeHeld()
{
    if (m_descriptor < 0)
        return;
    if (m_notifier) {
        // Not deleted from within its own signal; a child, so that it goes with us at the latest.
        QSocketNotifier* const done = m_notifier.release();
        done->setEnabled(false);
        done->setParent(this);
        done->deleteLater();
    }
    ::close(m_descriptor);
    m_descriptor = -1;
}

void StudioKeyboardLease::onReadable()
{
    // The daemon sends nothing more after its reply: what is readable is its close.
    char buffer[256];
    ssize_t n;
    do {
        n = ::recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
    } while (n > 0 || (n < 0 && errno == EINTR));
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    closeHeld();
    emit lost();
}
