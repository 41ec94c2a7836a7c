#pragma once

#include "agent/TranscriptFollower.h"
#include "foundation/Scheduler.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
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
class SessionTranscripts : public QObject {
    Q_OBJECT
public:
    explicit SessionTranscripts(Scheduler& scheduler, QObject* parent = nullptr);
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
    // Whether that session's transcript can be read (is a regular file of this user) now.
    bool isReadable(const QString& tool, const QString& session) const;
    // Reads what that session's transcript gained (all of it, kMaxRead at a time): the
    // last entry of note in it. Signals nothing.
    TranscriptFollower::Entry catchUp(const QString& tool, const QString& session);

signals:
    // That session's transcript records the user's interrupt of its turn, or a call started.
    void interrupted(const QString& tool, const QString& session);
    void callStarted(const QString& tool, const QString& session);
    void readableChanged(const QString& tool, const QString& session, bool readable);

private:
    struct Followed {
        QString tool;
        QString session;
        std::unique_ptr<TranscriptFollower> follower;
        bool more = false;
    };

    Followed* find(const QString& tool, const QString& session);
    const Followed* find(const QString& tool, const QString& session) const;
    void onChanged(const QString& path);
    void readPending();
    void updateWatches();

    Scheduler& m_scheduler;
    QFileSystemWatcher m_watcher;
    ScopedTimer m_more;
    std::vector<Followed> m_followed;
};
