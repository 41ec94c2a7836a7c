#include "agent/LiveStateFileThread.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"

#include <utility>

namespace {

void merge(const QString& path, const QJsonObject& changes)
{
    QJsonObject object;
    if (const auto bytes = AtomicFile::read(path)) {
        if (const auto parsed = Json::parse(*bytes); parsed && parsed->isObject())
            object = parsed->toObject();
    }
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object.insert(it.key(), it.value());

    AtomicFile::Options options;
    options.replaceUnreadable = true;  // ours alone; a damaged file starts afresh
    // Rewritten up to a hundred times a second and only ever read live: the rename
    // keeps readers from a partial file, and nothing is lost with it in a crash.
    options.durable = false;
    AtomicFile::write(path, Json::compact(object), options);
}

}  // namespace

LiveStateFileThread::LiveStateFileThread(QString path) : m_path(std::move(path)), m_thread([this] { run(); }) {}

LiveStateFileThread::~LiveStateFileThread()
{
    {
        const std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void LiveStateFileThread::hand(const QJsonObject& changes)
{
    {
        const std::lock_guard lock(m_lock);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            m_pending.insert(it.key(), it.value());
        m_hasPending = true;
    }
    m_changed.notify_all();
}

void LiveStateFileThread::waitUntilWritten()
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return !m_hasPending && !m_writing; });
}

void LiveStateFileThread::run()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [this] { return m_hasPending || m_stop; });
        if (!m_hasPending)
            return;  // stopping, with everything written
        const QJsonObject changes = std::exchange(m_pending, QJsonObject());
        m_hasPending = false;
        m_writing = true;
        lock.unlock();
        merge(m_path, changes);
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
