#pragma once

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <memory>
#include <thread>

// Merges changes into the live-state file on a thread of its own, so a busy disk
// (a rename can take milliseconds, at times far more) never holds the daemon's
// main thread. Changes handed over while a write is under way are merged and go
// out together in the next one: the file always ends with the latest of each key.
// Nobody waits on it for good: a disk that does not answer within kPatience is
// given up on (what is handed over still goes out once it does), and the daemon
// ends without it.
class LiveStateFileThread {
public:
    // A real-time bound, not a delay: only a disk that has stopped answering reaches it.
    static constexpr std::chrono::milliseconds kPatience{400};

    explicit LiveStateFileThread(QString path);
    // Writes what was handed over, then stops (waiting kPatience at most).
    ~LiveStateFileThread();
    LiveStateFileThread(const LiveStateFileThread&) = delete;
    LiveStateFileThread& operator=(const LiveStateFileThread&) = delete;

    // Keys replacing theirs in the file; the others stay.
    void hand(const QJsonObject& changes);
    // Returns once everything handed over is in the file, or kPatience has passed
    // (false).
    bool waitUntilWritten();
    // Why the last write did not go through (the system's words); empty once one did.
    QString problem() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;  // the thread's too: it may outlive the object
    std::thread m_thread;
};
