/*
 * Follows the transcripts of tool sessions and signals when one records an interrupt or a started
 * call. A change reported by the watch marks the transcripts it may concern, and readPending()
 * reads those marked; catchUp() reads one to its end at once for a caller that cannot wait. After
 * reading or after a change to the list, updateWatches() compares the paths wanted with those
 * watched and returns what has changed. Signals go out last, from such results, because handlers
 * may call back in and alter m_followed.
 */
#include "agent/SessionTranscripts.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>

namespace {

class FileSystemWatch final : public SessionTranscripts::Watch {
public:
    FileSystemWatch()
    {
        const auto tell = [this](const QString& path) {
            // Looked up when the signal comes, not when it is connected, so the owner can set or
            // clear it at a later time.
            if (changed)
                changed(path);
        };
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_watcher, tell);
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher, tell);
    }
    QStringList add(const QStringList& paths) override { return m_watcher.addPaths(paths); }
    void remove(const QStringList& paths) override { m_watcher.removePaths(paths); }
    QStringList paths() const override { return m_watcher.files() + m_watcher.directories(); }

private:
    QFileSystemWatcher m_watcher;
};

}  // namespace

std::unique_ptr<SessionTranscripts::Watch> SessionTranscripts::fileSystemWatch() { return std::make_unique<FileSystemWatch>(); }

SessionTranscripts::SessionTranscripts(Scheduler& scheduler, std::unique_ptr<Watch> watch, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_watch(watch ? std::move(watch) : fileSystemWatch()), m_more(scheduler)
{
    m_watch->changed = [this](const QString& path) { onChanged(path); };
}

SessionTranscripts::~SessionTranscripts()
{
    // The callback captures this, and a watch that still reported while the members are taken down
    // would call into a half-destroyed object.
    m_watch->changed = nullptr;
}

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
    // Keeps the follower with what it has read so far; a new one for the same path would lose
    // that.
    if (followed && followed->follower->path() == path)
        return;
    auto follower = std::make_unique<TranscriptFollower>(path, *dialect);
    if (followed) {
        followed->follower = std::move(follower);
        // The mark belonged to the old file. settle() sets it again if the new one comes under
        // watch.
        followed->more = false;
    } else {
        m_followed.push_back({.tool = tool, .session = session, .follower = std::move(follower)});
    }
    settle(true);
}

void SessionTranscripts::forget(const QString& tool, const QString& session)
{
    forgetAllBut([&](const QString& t, const QString& s) { return t != tool || s != session; });
}

void SessionTranscripts::forgetAllBut(const std::function<bool(const QString&, const QString&)>& kept)
{
    // Erasing shifts the entries, so a pointer from find() must not be used after this or after
    // follow() adds one.
    const auto gone = std::remove_if(m_followed.begin(), m_followed.end(),
                                     [&](const Followed& followed) { return !kept(followed.tool, followed.session); });
    if (gone == m_followed.end())
        return;
    m_followed.erase(gone, m_followed.end());
    settle(false);
}

bool SessionTranscripts::isFollowing(const QString& tool, const QString& session) const
{
    return find(tool, session) != nullptr;
}

// Narrower than isFollowing(): the session must be in the list and its file both readable and
// under watch at the last update.
bool SessionTranscripts::isFollowed(const QString& tool, const QString& session) const
{
    const Followed* followed = find(tool, session);
    return followed && followed->followed;
}

TranscriptFollower::Entry SessionTranscripts::catchUp(const QString& tool, const QString& session)
{
    Followed* followed = find(tool, session);
    if (!followed)
        return TranscriptFollower::Entry::other;
    TranscriptFollower::Entry last = TranscriptFollower::Entry::other;
    TranscriptFollower::Read read;
    // Reads to the end and keeps the last entry that says something: an interrupt followed by
    // other entries gives interrupt, an interrupt followed by a started call gives callStarted. No
    // interrupted or callStarted signal is sent, so the caller has to act on the result.
    do {
        read = followed->follower->read();
        if (read.last != TranscriptFollower::Entry::other)
            last = read.last;
    } while (read.more);
    followed->more = false;
    // followed is not used after this, as the handlers settle() reaches may change the list.
    settle(true);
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
    // The other find() changes nothing, so casting const away is harmless, and the result is
    // handed out as const again.
    return const_cast<SessionTranscripts*>(this)->find(tool, session);
}

void SessionTranscripts::onChanged(const QString& path)
{
    for (Followed& followed : m_followed) {
        const QString& file = followed.follower->path();
        // A change in a folder does not say which file it was, so the transcripts directly in that
        // folder are marked to be read.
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
    bool more = false;
    for (Followed& followed : m_followed) {
        if (!followed.more)
            continue;
        const TranscriptFollower::Read read = followed.follower->read();
        followed.more = read.more;
        more = more || read.more;
        if (read.last == TranscriptFollower::Entry::interrupt)
            interrupts.append({followed.tool, followed.session});
        else if (read.last == TranscriptFollower::Entry::callStarted)
            starts.append({followed.tool, followed.session});
    }
    const Changes changes = updateWatches(false);
    // The rest of a long transcript is read in further rounds with a delay of zero, which lets the
    // event loop handle other work between them.
    if (more || changes.reread)
        m_more.startSingleShot(std::chrono::milliseconds(0), [this] { readPending(); });
    else
        m_more.cancel();
    tell(changes);
    // The names were copied, so it does not matter if a handler removes the session. One read puts
    // a session in at most one of the two lists.
    for (const auto& [tool, session] : std::as_const(starts))
        emit callStarted(tool, session);
    for (const auto& [tool, session] : std::as_const(interrupts))
        emit interrupted(tool, session);
}

SessionTranscripts::Changes SessionTranscripts::updateWatches(bool retry)
{
    // A file replaced or gone leaves the watch; its folder tells when one is back.
    QSet<QString> wanted;
    for (const Followed& followed : m_followed) {
        const QFileInfo file(followed.follower->path());
        wanted.insert(file.absolutePath());
        if (followed.follower->isReadable())
            wanted.insert(file.absoluteFilePath());
    }
    // A refused path is left out of later updates until a call with retry set, so a full watcher
    // is not asked again at each change. Those no longer wanted are dropped from the set as well.
    if (retry)
        m_refused.clear();
    m_refused.intersect(wanted);
    const QStringList watched = m_watch->paths();
    QStringList unwanted;
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            unwanted.append(path);
    }
    if (!unwanted.isEmpty())
        m_watch->remove(unwanted);
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path) && !m_refused.contains(path) && QFileInfo::exists(path))
            added.append(path);
    }
    Changes changes;
    if (!added.isEmpty()) {
        const QStringList refused = m_watch->add(added);
        for (const QString& path : refused)
            m_refused.insert(path);
        for (Followed& followed : m_followed) {
            const QString file = QFileInfo(followed.follower->path()).absoluteFilePath();
            // What was written between the last read and the start of the watch was not reported,
            // so the file is marked for one more read.
            if (added.contains(file) && !refused.contains(file))
                changes.reread = followed.more = true;
        }
    }

    const QStringList now = m_watch->paths();
    for (Followed& followed : m_followed) {
        const bool readable = followed.follower->isReadable();
        const bool watchedNow = readable && now.contains(QFileInfo(followed.follower->path()).absoluteFilePath());
        // Told once for a session's entry, even if its file is later replaced or refused again. A
        // file that is not readable yet does not count as refused.
        if (readable && !watchedNow && !followed.refusalTold) {
            followed.refusalTold = true;
            changes.refused.append({followed.tool, followed.session});
        }
        // Reports a change of state, not the state itself: an update that leaves a session as it
        // was sends no followedChanged.
        if (watchedNow != followed.followed) {
            followed.followed = watchedNow;
            changes.followed.append({followed.tool, followed.session, watchedNow});
        }
    }
    return changes;
}

void SessionTranscripts::settle(bool retry)
{
    const Changes changes = updateWatches(retry);
    // Does not cancel m_more when there is nothing to reread, unlike readPending(): a read for
    // another transcript may still be due.
    if (changes.reread)
        m_more.startSingleShot(std::chrono::milliseconds(0), [this] { readPending(); });
    tell(changes);
}

void SessionTranscripts::tell(const Changes& changes)
{
    // Walks the caller's own result and not m_followed, so a handler may follow or forget sessions
    // meanwhile.
    for (const auto& [tool, session] : changes.refused)
        emit watchRefused(tool, session);
    for (const auto& [tool, session, followed] : changes.followed)
        emit followedChanged(tool, session, followed);
}
