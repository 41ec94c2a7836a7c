#include "agent/SessionTranscripts.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <tuple>
#include <utility>

SessionTranscripts::SessionTranscripts(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_more(scheduler)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SessionTranscripts::onChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SessionTranscripts::onChanged);
}

SessionTranscripts::~SessionTranscripts() = default;

std::optional<TranscriptFollower::Dialect> SessionTranscripts::dialectOf(const QString& tool)
{
    if (tool == QLatin1String("claude"))
        return TranscriptFollower::Dialect::claude;
    if (tool == QLatin1String("codex"))
        return TranscriptFollower::Dialect::codex;
    return std::nullopt;
}

bool SessionTranscripts::recordsApprovals(const QString& tool) { return tool == QLatin1String("claude"); }

void SessionTranscripts::follow(const QString& tool, const QString& session, const QString& path)
{
    const std::optional<TranscriptFollower::Dialect> dialect = dialectOf(tool);
    if (!dialect)
        return;
    Followed* followed = find(tool, session);
    if (followed && followed->follower->path() == path)
        return;
    auto follower = std::make_unique<TranscriptFollower>(path, *dialect);
    const bool readable = follower->isReadable();
    const bool was = followed && followed->follower->isReadable();
    if (followed) {
        followed->follower = std::move(follower);
        followed->more = false;
    } else {
        m_followed.push_back({tool, session, std::move(follower)});
    }
    updateWatches();
    if (readable != was)
        emit readableChanged(tool, session, readable);
}

void SessionTranscripts::forget(const QString& tool, const QString& session)
{
    forgetAllBut([&](const QString& t, const QString& s) { return t != tool || s != session; });
}

void SessionTranscripts::forgetAllBut(const std::function<bool(const QString&, const QString&)>& kept)
{
    const auto gone = std::remove_if(m_followed.begin(), m_followed.end(),
                                     [&](const Followed& followed) { return !kept(followed.tool, followed.session); });
    if (gone == m_followed.end())
        return;
    m_followed.erase(gone, m_followed.end());
    updateWatches();
}

bool SessionTranscripts::isFollowing(const QString& tool, const QString& session) const
{
    return find(tool, session) != nullptr;
}

bool SessionTranscripts::isReadable(const QString& tool, const QString& session) const
{
    const Followed* followed = find(tool, session);
    return followed && followed->follower->isReadable();
}

TranscriptFollower::Entry SessionTranscripts::catchUp(const QString& tool, const QString& session)
{
    Followed* followed = find(tool, session);
    if (!followed)
        return TranscriptFollower::Entry::other;
    TranscriptFollower::Entry last = TranscriptFollower::Entry::other;
    TranscriptFollower::Read read;
    do {
        read = followed->follower->read();
        if (read.last != TranscriptFollower::Entry::other)
            last = read.last;
    } while (read.more);
    followed->more = false;
    return last;
}

SessionTranscripts::Followed* SessionTranscripts::find(const QString& tool, const QString& session)
{
    const auto it = std::find_if(m_followed.begin(), m_followed.end(),
                                 [&](const Followed& followed) { return followed.tool == tool && followed.session == session; });
    return it == m_followed.end() ? nullptr : &*it;
}

const SessionTranscripts::Followed* SessionTranscripts::find(const QString& tool, const QString& session) const
{
    return const_cast<SessionTranscripts*>(this)->find(tool, session);
}

void SessionTranscripts::onChanged(const QString& path)
{
    for (Followed& followed : m_followed) {
        const QString& file = followed.follower->path();
        if (file == path || QFileInfo(file).absolutePath() == path)
            followed.more = true;
    }
    readPending();
}

void SessionTranscripts::readPending()
{
    // One read of each transcript that changed; the signals after, as a handler may
    // forget a session.
    QList<std::pair<QString, QString>> interrupts, starts;
    QList<std::tuple<QString, QString, bool>> readability;
    bool more = false;
    for (Followed& followed : m_followed) {
        if (!followed.more)
            continue;
        const bool was = followed.follower->isReadable();
        const TranscriptFollower::Read read = followed.follower->read();
        followed.more = read.more;
        more = more || read.more;
        if (read.last == TranscriptFollower::Entry::interrupt)
            interrupts.append({followed.tool, followed.session});
        else if (read.last == TranscriptFollower::Entry::callStarted)
            starts.append({followed.tool, followed.session});
        if (read.readable != was)
            readability.append({followed.tool, followed.session, read.readable});
    }
    updateWatches();
    if (more)
        m_more.startSingleShot(std::chrono::milliseconds(0), [this] { readPending(); });
    else
        m_more.cancel();
    for (const auto& [tool, session, readable] : std::as_const(readability))
        emit readableChanged(tool, session, readable);
    for (const auto& [tool, session] : std::as_const(starts))
        emit callStarted(tool, session);
    for (const auto& [tool, session] : std::as_const(interrupts))
        emit interrupted(tool, session);
}

void SessionTranscripts::updateWatches()
{
    // A file replaced or gone leaves the watcher's list; its folder tells when one is back.
    QSet<QString> wanted;
    for (const Followed& followed : m_followed) {
        const QFileInfo file(followed.follower->path());
        wanted.insert(file.absolutePath());
        if (followed.follower->isReadable())
            wanted.insert(file.absoluteFilePath());
    }
    QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList unwanted;
    for (const QString& path : std::as_const(watched)) {
        if (!wanted.contains(path))
            unwanted.append(path);
    }
    if (!unwanted.isEmpty())
        m_watcher.removePaths(unwanted);
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            added.append(path);
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}
