#pragma once

#include "agent/TranscriptFollower.h"
#include "foundation/Scheduler.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

// The transcripts of the sessions at work or waiting, each followed (TranscriptFollower)
// as the file system tells of a change to it or to its folder, so that the moments a
// tool records and reports to no hook (the user's interrupt, a call let run at its
// dialog) are seen within moments. Only the tools that keep such a record are
// followed: Claude Code and Codex.
//
// A read takes at most TranscriptFollower::kMaxRead of one transcript; what is left
// is read right after, through the scheduler, so that a large append never holds up
// the daemon's other work.
//
// A transcript is followed by its path: renamed, removed or replaced, it is read again
// from the start of the file the tool writes there next, as its folder's watch tells.
//
// A session counts as followed only while its transcript can be read and the file
// system watches it: one whose watch is refused (the system's limit of watches used
// up) or dropped would tell of nothing until its next hook event. A refused watch is
// tried again at that session's next follow() or catchUp().
class SessionTranscripts : public QObject {
    Q_OBJECT
public:
    // What tells of a change to a file or folder (the file system's watcher, by default).
    class Watch {
    public:
        virtual ~Watch() = default;
        // Starts watching those paths: the ones it could not.
        virtual QStringList add(const QStringList& paths) = 0;
        virtual void remove(const QStringList& paths) = 0;
        // The files and folders watched now.
        virtual QStringList paths() const = 0;
        // Called with a watched path that changed, or that left the watch.
        std::function<void(const QString& path)> changed;
    };
    static std::unique_ptr<Watch> fileSystemWatch();

    explicit SessionTranscripts(Scheduler& scheduler, std::unique_ptr<Watch> watch = {}, QObject* parent = nullptr);
    ~SessionTranscripts() override;

    // Which transcripts a tool keeps; none for one that keeps none we know.
    static std::optional<TranscriptFollower::Dialect> dialectOf(const QString& tool);
    // Whether the tool's transcript records the answer yes at its permission dialog.
    static bool recordsApprovals(const QString& tool);

    // Follows `path` for that session: from where it was, for the path followed
    // already, else from now on (TranscriptFollower).
    void follow(const QString& tool, const QString& session, const QString& path);
    void forget(const QString& tool, const QString& session);
    // Forgets every session for which `kept` answers false.
    void forgetAllBut(const std::function<bool(const QString& tool, const QString& session)>& kept);

    bool isFollowing(const QString& tool, const QString& session) const;
    // Whether that session's transcript can be read (is a regular file of this user)
    // and is watched now: what it records is seen within moments.
    bool isFollowed(const QString& tool, const QString& session) const;
    // Reads what that session's transcript gained (all of it, kMaxRead at a time): the
    // last entry of note in it. Signals neither of those entries.
    TranscriptFollower::Entry catchUp(const QString& tool, const QString& session);

signals:
    // That session's transcript records the user's interrupt of its turn, or a call started.
    void interrupted(const QString& tool, const QString& session);
    void callStarted(const QString& tool, const QString& session);
    void followedChanged(const QString& tool, const QString& session, bool followed);
    // Its transcript can be read but not watched: told once for each session.
    void watchRefused(const QString& tool, const QString& session);

private:
    struct Followed {
        QString tool;
        QString session;
        std::unique_ptr<TranscriptFollower> follower;
        bool more = false;
        bool followed = false;      // as last told
        bool refusalTold = false;
    };
    // What to tell once the state is settled (a handler may forget a session).
    struct Changes {
        QList<std::tuple<QString, QString, bool>> followed;
        QList<std::pair<QString, QString>> refused;
        bool reread = false;  // a file now watched is to be read again (see updateWatches)
    };

    Followed* find(const QString& tool, const QString& session);
    const Followed* find(const QString& tool, const QString& session) const;
    void onChanged(const QString& path);
    void readPending();
    // Watches what the followed transcripts need; `retry`: the paths refused before too.
    // A file watched from now on may have been written since its last read, before
    // the watch could tell: it is marked to be read again.
    Changes updateWatches(bool retry);
    // updateWatches(), then what it found told and a read again set off.
    void settle(bool retry);
    void tell(const Changes& changes);

    Scheduler& m_scheduler;
    std::unique_ptr<Watch> m_watch;
    QSet<QString> m_refused;  // not tried again until a retry
    ScopedTimer m_more;
    std::vector<Followed> m_followed;
};
