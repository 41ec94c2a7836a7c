/*
 * Decides when the daemon's link holds the keyboard and when it lets it go. Three things keep it
 * released: a release for good, open leases, and the wait for the application at start. Each new
 * request first ends that wait, then changes the other two and tells the link. A lease ends
 * through its socket notifier, and the link takes the keyboard back once nothing else keeps it
 * released.
 */
#include "agent/DaemonKeyboardHandOver.h"

#include "agent/AgentKeyboardLink.h"
#include "agent/DaemonClientConnection.h"
#include "foundation/Scheduler.h"

#include <QSocketNotifier>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

DaemonKeyboardHandOver::DaemonKeyboardHandOver(AgentKeyboardLink& link, Log log, QObject* parent)
    : QObject(parent), m_link(link), m_log(std::move(log))
{
}

DaemonKeyboardHandOver::~DaemonKeyboardHandOver() = default;

bool DaemonKeyboardHandOver::isReleased() const { return m_releasedForGood || !m_leases.empty() || m_waitingForStudio; }

void DaemonKeyboardHandOver::waitForStudio(Scheduler& scheduler, std::function<bool()> studioUsesKeyboard)
{
    m_waitingForStudio = true;
    m_studioUsesKeyboard = std::move(studioUsesKeyboard);
    m_studioWatch = std::make_unique<ScopedTimer>(scheduler);
    m_log(QStringLiteral("Qivlet Studio 正在用键盘：先不连接，等它来借或用完"));
    m_link.release();
    watchStudio();
}

void DaemonKeyboardHandOver::watchStudio()
{
    m_studioWatch->startSingleShot(kStudioWatchPeriod, [this] {
        if (!m_waitingForStudio)
            return;
        // The timer fires once, so each "still in use" has to start it again.
        if (m_studioUsesKeyboard && m_studioUsesKeyboard()) {
            watchStudio();
            return;
        }
        stopWaitingForStudio();
        m_log(QStringLiteral("Qivlet Studio 不再用键盘，连接"));
        m_link.hold();
    });
}

void DaemonKeyboardHandOver::stopWaitingForStudio()
{
    m_waitingForStudio = false;
    if (m_studioWatch)
        m_studioWatch->cancel();
}

void DaemonKeyboardHandOver::releaseForGood()
{
    stopWaitingForStudio();
    m_releasedForGood = true;
    m_link.release();
}

void DaemonKeyboardHandOver::releaseWhileOpen(const std::shared_ptr<DaemonClientConnection>& connection)
{
    stopWaitingForStudio();
    m_releasedForGood = false;
    // Without this the connection would not outlast its reply, and the lease would end with it.
    connection->keepOpenAfterReply();
    auto notifier = std::make_unique<QSocketNotifier>(connection->descriptor(), QSocketNotifier::Read);
    QSocketNotifier* const raw = notifier.get();
    connect(raw, &QSocketNotifier::activated, this, [this, raw] { onReadable(raw); });
    m_leases.push_back({connection, std::move(notifier)});
    m_link.release();
}

void DaemonKeyboardHandOver::hold()
{
    stopWaitingForStudio();
    m_releasedForGood = false;
    m_leases.clear();  // their notifiers go before their connections close
    m_link.hold();
}

bool DaemonKeyboardHandOver::drainUntilClosed(int fd)
{
    char buffer[256];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        // An end of stream or a real error counts as closed; only "nothing to read now" means the
        // client is still there. MSG_DONTWAIT keeps the main thread from blocking in that case.
        return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
}

void DaemonKeyboardHandOver::onReadable(QSocketNotifier* notifier)
{
    const auto it = std::find_if(m_leases.begin(), m_leases.end(), [notifier](const Lease& lease) { return lease.notifier.get() == notifier; });
    if (it == m_leases.end() || !drainUntilClosed(static_cast<int>(notifier->socket())))
        return;
    // Not deleted from within its own signal; a child, so that it goes with us at the latest.
    QSocketNotifier* const done = it->notifier.release();
    done->setEnabled(false);
    done->setParent(this);
    done->deleteLater();
    m_leases.erase(it);
    // After a lease followed by releaseForGood(), the closing connection lands here and the
    // keyboard stays released; with two leases, the first to close changes nothing either.
    if (!m_leases.empty() || m_releasedForGood)
        return;
    m_log(QStringLiteral("Qivlet Studio 的连接已关闭，收回键盘"));
    m_link.hold();
}
