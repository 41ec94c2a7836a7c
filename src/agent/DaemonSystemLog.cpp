/*
 * Passes lines to a sink, syslog by default, once a probe has found a log socket that accepts a
 * connection; a successful probe is never repeated.
 */
#include "agent/DaemonSystemLog.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool connects(int type)
{
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zeroed struct and the copy limit of one byte less than the array keep the path
    // terminated.
    std::strncpy(addr.sun_path, _PATH_LOG, sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    // close() may overwrite errno, and logSocketPresent() reads it to decide whether to try a
    // stream socket.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

}  // namespace

DaemonSystemLog::DaemonSystemLog(const Clock& clock, Probe probe, Sink sink)
    : m_clock(clock), m_probe(std::move(probe)), m_sink(std::move(sink))
{
}

void DaemonSystemLog::info(const QString& message)
{
    if (!m_available) {
        const auto now = m_clock.monotonic();
        // m_probed lets the first line probe whatever the clock reads. After a failed probe at 10
        // s, a line at 69 s is dropped and one at 70 s probes again.
        if (m_probed && now - m_lastProbe < kRetryInterval)
            return;
        m_probed = true;
        m_lastProbe = now;
        m_available = m_probe();
        if (!m_available)
            return;
    }
    m_sink(message);
}

bool DaemonSystemLog::logSocketPresent()
{
    // The system logger listens on a datagram socket, some on a stream one.
    return connects(SOCK_DGRAM) || (errno == EPROTOTYPE && connects(SOCK_STREAM));
}

void DaemonSystemLog::writeToSyslog(const QString& message)
{
    static const bool opened = [] {
        ::openlog("lab.morvu.qivletconfig.agent", LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    ::syslog(LOG_INFO, "%s", message.toUtf8().constData());
}
