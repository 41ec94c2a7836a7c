#pragma once

#include <QString>

// Whether the agent daemon runs, told by a lock that it holds for its whole life on
// a file beside its live-state file. The system lets go of the lock however the
// daemon ends (a quit, a crash, a kill), so a reader of the live state knows at once
// that nobody keeps the file any more, whatever times the file holds.
class DaemonPresence {
public:
    enum class Seen {
        running,  // a daemon holds the lock
        gone,     // the lock file is there and nobody holds it
        unknown,  // no lock file (no daemon that holds one has run), or it cannot be tried
    };

    // "<live-state file>.lock"
    static QString lockPath(const QString& liveStateFile);

    // Holds the lock at `lockPath` until destroyed, creating the file (0600) and its
    // folder; what stands there and is no regular file (a FIFO, a link) is replaced.
    // Shared: a second daemon beside the first one holds it too.
    explicit DaemonPresence(const QString& lockPath);
    ~DaemonPresence();
    DaemonPresence(const DaemonPresence&) = delete;
    DaemonPresence& operator=(const DaemonPresence&) = delete;

    bool isHeld() const { return m_descriptor >= 0; }

    // What the lock at `lockPath` says now; it only asks, takes nothing and never
    // waits, whatever stands there (anything but a regular file is unknown).
    static Seen look(const QString& lockPath);
    // Whether a daemon of this user answers on the socket at `socketPath`: it takes a
    // connection (or has its queue full) and runs as this user. For a daemon that holds
    // no lock (an older build); never waits.
    static bool answersOn(const QString& socketPath);

private:
    int m_descriptor = -1;
};
