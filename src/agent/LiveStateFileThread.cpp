#include "agent/LiveStateFileThread.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"

#include <utility>

namespace {

AtomicFile::Result merge(const QString& path, const QJsonObject& changes)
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
    return AtomicFile::write(path, Json::compact(object), options);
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

QString LiveStateFileThread::problem() const
{
    const std::lock_guard lock(m_lock);
    return m_problem;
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
        const AtomicFile::Result written = merge(m_path, changes);
        lock.lock();
        // A path that cannot take the file (a folder there, say) is told of once, until a write goes through.
        if (!written && m_problem.isEmpty())
            qWarning("实时状态文件 %s 写不进去（%s）：灵动岛看不到 Agent 的状态；若那里是个文件夹，确认没用就移走。",
                     qPrintable(m_path), qPrintable(written.error));
        m_problem = written ? QString() : (written.error.isEmpty() ? QStringLiteral("unknown error") : written.error);
        m_writing = false;
        m_changed.notify_all();
    }
}
