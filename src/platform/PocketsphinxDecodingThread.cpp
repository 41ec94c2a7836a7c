/*
 * Jobs wait in a queue guarded by one mutex; a worker, started by the first post(), takes them in
 * order and runs each outside the lock, so posting never waits for decoding. The decoder is local
 * to run() and so is created, used and destroyed on the worker. Results travel back as queued
 * calls on a receiver object.
 */
#include "platform/PocketsphinxDecodingThread.h"

#include "platform/PocketsphinxDecoder.h"

PocketsphinxDecodingThread::PocketsphinxDecodingThread(QString modelDirectory)
    : m_modelDirectory(std::move(modelDirectory))
{
}

PocketsphinxDecodingThread::~PocketsphinxDecodingThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PocketsphinxDecodingThread::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void PocketsphinxDecodingThread::deliver(std::function<void()> work)
{
    QMetaObject::invokeMethod(&m_receiver, std::move(work), Qt::QueuedConnection);
}

void PocketsphinxDecodingThread::run()
{
    std::unique_ptr<PocketsphinxDecoder> decoder;
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Set even when load() gave null: a missing model is tried once, and later jobs get null.
        if (!m_loaded) {
            decoder = PocketsphinxDecoder::load(m_modelDirectory);
            m_loaded = true;
        }
        job(decoder.get());
    }
}
