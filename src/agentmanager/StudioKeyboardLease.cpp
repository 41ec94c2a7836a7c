/*
 * Keeps a Unix stream socket to the daemon open for as long as the keyboard is wanted, since the
 * open connection is itself the lease. take() sends the request without blocking and leaves its
 * descriptor in m_request; once onAnswerReadable() has read a granting line, adopt() moves that
 * same descriptor to m_descriptor, where onHeldReadable() waits for its close. m_generation
 * numbers the attempts, so that a callback queued or timed for one attempt does nothing after
 * end() or a newer take().
 */
#include "agentmanager/StudioKeyboardLease.h"

#include "agentmanager/AgentSocketClient.h"
#include "foundation/Json.h"
#include "foundation/Scheduler.h"

#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A reply that reaches this length without a line break ends the request as noDaemon. One read
// takes up to as much again, so 255 bytes held plus 256 read leave at most 511 in m_answer.
constexpr qsizetype kMaxAnswerBytes = 256;

// A connection to our own daemon, made without waiting, with the request sent;
// -1 when nobody of ours takes it.
int sendRequest(const QString& socketPath, const QByteArray& request)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un addr{};
    // The path must be shorter than sun_path, so that the zeroed structure keeps a terminating
    // null after the copy.
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof addr.sun_path)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    ucred cred{};
    socklen_t length = sizeof cred;
    // The peer's user is checked before the request goes out. A partial send counts as a failure,
    // since nothing later sends the rest.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || cred.uid != ::getuid()
        || ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL | MSG_DONTWAIT) != request.size()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

StudioKeyboardLease::StudioKeyboardLease(QString socketPath, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_scheduler(scheduler)
{
}

StudioKeyboardLease::~StudioKeyboardLease()
{
    // The notifiers go before the descriptors they watch are closed.
    m_notifier.reset();
    m_requestNotifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_request >= 0)
        ::close(m_request);
}

void StudioKeyboardLease::take(std::function<void(Outcome)> done)
{
    closeHeld();
    dropRequest();
    const quint64 generation = ++m_generation;
    m_pending = true;
    m_done = std::move(done);
    m_answer.clear();
    m_request = sendRequest(m_socketPath, AgentSocketClient::bluetoothLeaseRequest());
    QPointer<StudioKeyboardLease> self(this);
    if (m_request < 0) {
        // Told later, as every outcome is.
        QMetaObject::invokeMethod(
            this, [self, generation] {
                if (self && self->m_generation == generation && self->m_pending)
                    self->answer(Outcome::noDaemon);
            },
            Qt::QueuedConnection);
        return;
    }
    m_requestNotifier = std::make_unique<QSocketNotifier>(m_request, QSocketNotifier::Read);
    connect(m_requestNotifier.get(), &QSocketNotifier::activated, this, &StudioKeyboardLease::onAnswerReadable);
    // The deadline calls m_done without clearing it and leaves m_pending set, so that a late
    // answer reaches the same callback a second time.
    m_scheduler.singleShot(kAnswerDeadline, [self, generation] {
        if (!self || self->m_generation != generation || !self->m_pending)
            return;
        // The request stays open: a daemon that was only held up may still answer.
        if (self->m_done)
            self->m_done(Outcome::timedOut);
    });
}

void StudioKeyboardLease::end()
{
    ++m_generation;
    m_pending = false;
    m_done = nullptr;
    dropRequest();
    closeHeld();
}

void StudioKeyboardLease::answer(Outcome outcome)
{
    m_pending = false;
    // Taken first: `done` may take the lease again.
    const std::function<void(Outcome)> done = std::exchange(m_done, nullptr);
    if (done)
        done(outcome);
}

void StudioKeyboardLease::onAnswerReadable()
{
    char buffer[kMaxAnswerBytes];
    const ssize_t n = ::recv(m_request, buffer, sizeof buffer, MSG_DONTWAIT);
    // Nothing to read yet leaves the request open. Any other error, like a close (n is 0), falls
    // through and ends as noDaemon.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n > 0)
        m_answer.append(buffer, n);
    const qsizetype end = m_answer.indexOf('\n');
    if (end < 0 && n > 0 && m_answer.size() < kMaxAnswerBytes)
        return;  // more to come
    // Taken out of m_request before answer() runs, so that a take() or end() in the callback does
    // not close it as an open request.
    const int descriptor = std::exchange(m_request, -1);
    // Not deleted from within its own signal.
    if (QSocketNotifier* const done = m_requestNotifier.release()) {
        done->setEnabled(false);
        done->setParent(this);
        done->deleteLater();
    }
    const std::optional<QJsonValue> parsed = end < 0 ? std::nullopt : Json::parse(m_answer.left(end));
    const QJsonObject reply = parsed && parsed->isObject() ? parsed->toObject() : QJsonObject();
    // {"ok":true,"owner":"qivletStudio"} ends as releasedForGood; with "lease":true added it is
    // granted; any other reply is noDaemon.
    const bool released = reply.value(QStringLiteral("ok")).toBool()
                          && reply.value(QStringLiteral("owner")).toString() == QLatin1String("qivletStudio");
    if (released && reply.value(QStringLiteral("lease")).toBool()) {
        // Adopted before the callback runs, which may then see isHeld() true or call end() at
        // once.
        adopt(descriptor);
        answer(Outcome::granted);
        return;
    }
    ::close(descriptor);
    answer(released ? Outcome::releasedForGood : Outcome::noDaemon);
}

void StudioKeyboardLease::dropRequest()
{
    if (m_request < 0)
        return;
    if (QSocketNotifier* const done = m_requestNotifier.release()) {
        // Disabled before the descriptor is closed, as the system may hand the same number out
        // again.
        done->setEnabled(false);
        done->setParent(this);
        done->deleteLater();
    }
    ::close(m_request);
    m_request = -1;
}

void StudioKeyboardLease::adopt(int descriptor)
{
    // Overwrites without closing: take() has already closed a lease held before.
    m_descriptor = descriptor;
    m_notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StudioKeyboardLease::onHeldReadable);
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

void StudioKeyboardLease::onHeldReadable()
{
    // The daemon sends nothing more after its reply: what is readable is its close.
    char buffer[256];
    ssize_t n;
    do {
        n = ::recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
    } while (n > 0 || (n < 0 && errno == EINTR));
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    // Closed before the signal, so that a slot sees isHeld() false and can call take() again.
    closeHeld();
    emit lost();
}
