#pragma once

#include <QJsonObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Merges changes into the live-state file on a thread of its own, so a busy disk
// (a rename can take milliseconds, at times far more) never holds the daemon's
// main thread. Changes handed over while a write is under way are merged and go
// out together in the next one: the file always ends with the latest of each key.
class LiveStateFileThread {
public:
    explicit LiveStateFileThread(QString path);
    // Writes what was handed over, then stops.
    ~LiveStateFileThread();
    LiveStateFileThread(const LiveStateFileThread&) = delete;
    LiveStateFileThread& operator=(const LiveStateFileThread&) = delete;

    // Keys replacing theirs in the file; the others stay.
    void hand(const QJsonObject& changes);
    // Returns once everything handed over is in the file.
    void waitUntilWritten();
    // Why the last write did not go through (the system's words); empty once one did.
    QString problem() const;

private:
    void run();

    const QString m_path;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QJsonObject m_pending;
    bool m_hasPending = false;
    bool m_writing = false;
    bool m_stop = false;
    QString m_problem;
    std::thread m_thread;
};
