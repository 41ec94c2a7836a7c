#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>
#include <vector>

// The AI tools' sessions that are at work, each kept apart: a session is known by
// its tool ("claude", "codex", "cursor", "kimi") and the session id its hook input
// gives (empty when it gives none). A session works from a prompt or a tool's use
// on, waits while a permission request of its own is open, and rests again on its
// Stop, its end or its tool's interrupt; one session's rest is that session's alone.
// Only the sessions at work or waiting are kept: a resting one is forgotten.
//
// What reminds (a notification, a compaction) neither starts nor extends work. A
// session with no event of its own for kIdleLimit rests; an open request with no
// event for kWaitLimit counts as answered in the tool's own dialog, and one the hook
// answered itself (the lever on automatic, or a tool whose hook always decides)
// after kAnsweredHold; the session then works again. A session whose transcript is
// followed (setFollowed) tells there the end of a turn no hook reports, as long as
// its tool is there to write it: for one whose tool's process is watched as well
// (setWatched; that process's end ends the session), kIdleLimit does not apply, nor
// does kWaitLimit where the transcript also records the dialog's yes; kAnsweredHold
// does. At most kMaxSessions are kept: a new one beyond them takes the place of the
// one quiet longest.
//
// Times are monotonic.
class ToolSessions {
public:
    using Time = std::chrono::milliseconds;

    static constexpr std::chrono::minutes kIdleLimit{10};
    static constexpr std::chrono::seconds kWaitLimit{30};
    static constexpr std::chrono::milliseconds kAnsweredHold{1000};
    static constexpr int kMaxSessions = 64;
    // A session id longer than this, or with bytes outside printable ASCII, names no session.
    static constexpr int kMaxIdLength = 128;

    // What one hook event says of its session.
    enum class Activity {
        work,    // a prompt, a tool about to run or just run
        ask,     // a permission request
        rest,    // the turn is over: a Stop, an interrupt, the session's end, an idle prompt
        keep,    // more of the same turn (a session restarted by compaction, a finished task)
        remind,  // a reminder: nothing changes
    };
    enum class State { working, waiting };

    struct Event {
        QString tool;
        QString session;
        Activity activity = Activity::keep;
        quint8 light = 0;  // the light state the event gives
    };
    // One session at work, as the live-state file lists it.
    struct Entry {
        QString tool;
        State state = State::working;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // What the limits did to a session.
    struct Lapse {
        QString tool;
        QString session;
        bool rested = false;  // else its wait ended and it works again
        Time quiet{0};        // since its last event
    };

    // The activity that a request naming no activity takes from its light state:
    // 1-3 and 7 work, 5 and 8 rest, 0 reminds, anything else keeps.
    static Activity activityOf(quint8 light);
    // "work", "rest", "keep", "remind" ("ask" is the permission request's own).
    static std::optional<Activity> activityNamed(const QString& name);
    // The id as kept: empty for one that names no session (see kMaxIdLength).
    static QString usableId(const QString& id);
    // Whether the hook of `tool` answers a permission request itself, given the lever
    // in the daemon's reply: every hook approves at the automatic lever (0); Cursor's
    // refuses otherwise. Any other tool then asks in its own dialog.
    static bool answeredByHook(const QString& tool, std::optional<qint64> lever);

    // Takes in one event; whether the sessions at work changed (tool, state or count).
    bool note(const Event& event, Time now);
    // The open request of that session was answered by its hook: it works again
    // kAnsweredHold from now, unless another event comes first.
    void answered(const QString& tool, const QString& session, Time now);
    // Whether that session's transcript is followed now, and records the dialog's
    // answer yes (see the class comment).
    void setFollowed(const QString& tool, const QString& session, bool followed, bool recordsApprovals);
    // Whether the end of that session's tool's process is watched now.
    void setWatched(const QString& tool, const QString& session, bool watched);
    // Whether that session is kept (at work or waiting); waiting.
    bool has(const QString& tool, const QString& session) const;
    bool isWaiting(const QString& tool, const QString& session) const;
    // Applies the limits up to `now`; what lapsed, oldest first.
    QList<Lapse> lapse(Time now);
    // When the next limit falls due; none while no limit applies to any session kept.
    std::optional<Time> nextDeadline() const;

    bool isEmpty() const { return m_sessions.empty(); }
    int size() const { return int(m_sessions.size()); }
    // In the order the sessions began to work.
    QList<Entry> entries() const;
    // The keyboard's light while any session is kept: the permission request's (1)
    // while one waits, else the light of the most recent work.
    std::optional<quint8> light() const;

private:
    struct Session {
        QString tool;
        QString id;
        State state = State::working;
        quint8 light = 3;   // of its last work; a request answered lets a tool run
        Time lastEvent{0};  // of any event but a reminder
        Time lightAt{0};
        Time waitEnds{0};   // while waiting
        bool answered = false;  // the open request was answered by the hook
        bool followed = false;
        bool approvalsRecorded = false;  // by the transcript followed
        bool watched = false;            // the end of its tool's process
    };

    Session* find(const QString& tool, const QString& id);
    const Session* find(const QString& tool, const QString& id) const;
    Session& add(const QString& tool, const QString& id);
    // Whether its transcript tells the end of its turn (see the class comment).
    static bool toldByTranscript(const Session& session) { return session.followed && session.watched; }
    // When its limit falls due; none for a followed session that no limit applies to now.
    static std::optional<Time> deadline(const Session& session);

    std::vector<Session> m_sessions;  // in the order they began to work
};
