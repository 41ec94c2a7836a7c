/*
 * Holds one process descriptor for each watched process, with the sessions it runs. The descriptor
 * turns readable when the process ends, which wakes its notifier; onExited() then drops the entry
 * and emits exited() with its sessions. A session is listed under one process at most, since
 * watch() takes it from its former one first. Entries leave through release(), the one place where
 * a kept descriptor is closed.
 */
#include "agent/ToolProcesses.h"

#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Through the system call itself: the C library's declaration of it is not C++'s.
int openProcess(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0U));
}

}  // namespace

ToolProcesses::ToolProcesses(QObject* parent) : QObject(parent) {}

ToolProcesses::~ToolProcesses()
{
    // Watched does not close its descriptor when destroyed, so each entry has to go through
    // release().
    while (!m_processes.empty())
        release(m_processes.end() - 1);
}

ToolProcesses::Outcome ToolProcesses::watch(const Session& session, const ProcessStat& process)
{
    auto same = std::find_if(m_processes.begin(), m_processes.end(),
                             [&](const Watched& watched) { return watched.process.isSameProcess(process); });
    if (same != m_processes.end() && same->sessions.contains(session))
        return Outcome::watched;
    // Takes the session from the process it had, even if the new one then proves gone or
    // unwatched. This may erase entries, which invalidates `same`: hence the second search.
    forgetAllBut([&](const Session& kept) { return kept != session; });
    same = std::find_if(m_processes.begin(), m_processes.end(),
                        [&](const Watched& watched) { return watched.process.isSameProcess(process); });
    if (same != m_processes.end()) {
        same->sessions.append(session);
        return Outcome::watched;
    }

    const int descriptor = openProcess(process.pid);
    // ESRCH means that no process has this id any more; other errors say nothing about whether it
    // still runs.
    if (descriptor < 0)
        return errno == ESRCH ? Outcome::gone : Outcome::unwatched;
    // The descriptor holds the process that has the id now: the one meant only if it
    // started when that one did.
    const std::optional<ProcessStat> now = ProcessStat::read(process.pid);
    if (!now || !now->isSameProcess(process)) {
        ::close(descriptor);
        return Outcome::gone;
    }
    Watched watched{.process = process, .descriptor = descriptor, .notifier = {}, .sessions = {session}};
    watched.notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    // Captures the descriptor, not a pointer to the entry, because entries move when the vector
    // grows or one before them is erased. An open descriptor's number is unique.
    connect(watched.notifier.get(), &QSocketNotifier::activated, this, [this, descriptor] { onExited(descriptor); });
    m_processes.push_back(std::move(watched));
    return Outcome::watched;
}

void ToolProcesses::forgetAllBut(const std::function<bool(const Session&)>& kept)
{
    for (auto it = m_processes.begin(); it != m_processes.end();) {
        it->sessions.removeIf([&](const Session& session) { return !kept(session); });
        it = it->sessions.isEmpty() ? release(it) : it + 1;
    }
}

bool ToolProcesses::isWatched(const Session& session) const
{
    return std::any_of(m_processes.begin(), m_processes.end(),
                       [&](const Watched& watched) { return watched.sessions.contains(session); });
}

void ToolProcesses::onExited(int descriptor)
{
    const auto it = std::find_if(m_processes.begin(), m_processes.end(),
                                 [&](const Watched& watched) { return watched.descriptor == descriptor; });
    if (it == m_processes.end())
        return;
    // Copied out first, since release() destroys the entry. The signal comes last, so a handler
    // that calls watch() or forgetAllBut() finds the list already settled.
    const qint64 pid = it->process.pid;
    const QList<Session> sessions = it->sessions;
    release(it);
    emit exited(pid, sessions);
}

std::vector<ToolProcesses::Watched>::iterator ToolProcesses::release(std::vector<Watched>::iterator watched)
{
    // The notifier goes before the descriptor it watches.
    watched->notifier.reset();
    ::close(watched->descriptor);
    return m_processes.erase(watched);
}
