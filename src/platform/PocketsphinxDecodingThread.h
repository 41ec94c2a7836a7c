#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PocketsphinxDecoder;

// The one thread on which the offline model decodes: runs the jobs it is given
// in order, with the decoder it loads on its first job and keeps. Results go
// back to the thread that created it through deliver().
class PocketsphinxDecodingThread {
public:
    // The decoder is null when the model cannot be loaded.
    using Job = std::function<void(PocketsphinxDecoder* decoder)>;

    explicit PocketsphinxDecodingThread(QString modelDirectory);
    // Drops the jobs not yet run and waits for the one running.
    ~PocketsphinxDecodingThread();
    PocketsphinxDecodingThread(const PocketsphinxDecodingThread&) = delete;
    PocketsphinxDecodingThread& operator=(const PocketsphinxDecodingThread&) = delete;

    // Any thread.
    void post(Job job);
    // Runs `work` later on the creating thread (any thread may call it).
    void deliver(std::function<void()> work);
    // The model has been loaded (or found missing) by a first job.
    bool hasLoaded() const { return m_loaded; }

private:
    void run();

    QString m_modelDirectory;
    QObject m_receiver;  // lives on the creating thread
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::atomic<bool> m_loaded = false;
    std::thread m_thread;  // started with the first job
};
