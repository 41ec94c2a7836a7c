#include "agent/LiveStateFileThread.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"

#include <condition_variable>
#include <mutex>
#include <utility>

struct LiveStateFileThread::Shared {
    explicit Shared(QString path) : path(std::move(path)) {}

    void run();

    const QString path;
    mutable std::mutex lock;
    std::condition_variable changed;
    QJsonObject pending;
    bool hasPending = false;
    bool writing = false;
    bool stop = false;
    bool stopped = false;
    QString problem;
};

namespace {

AtomicFile::Result merge(const QString& path, const QJsonObject& changes)
{
    // Only a regular file of the daemon's size is read: a FIFO or a device there
    // is replaced, never waited on.
    QJsonObject object;
    if (const auto bytes = AtomicFile::read(path, nullptr, FileBound::stateFile())) {
        if (const auto parsed = Json::parse(*bytes); parsed && parsed->isObject())
            object = parsed->toObject();
    }
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object.insert(it.key(), it.value());

    AtomicFile::Options options;
    options.replaceUnreadable = true;  // ours alone; a damaged file starts afresh
    options.keepMode = false;          // the sessions are this user's alone, whatever stood there
    // Rewritten up to a hundred times a second and only ever read live: the rename
    // keeps readers from a partial file, and nothing is lost with it in a crash.
    options.durable = false;
    return AtomicFile::write(path, Json::compact(object), options);
}

}  // namespace

LiveStateFileThread::LiveStateFileThread(QString path)
    : m_shared(std::make_shared<Shared>(std::move(path))), m_thread([shared = m_shared] { shared->run(); })
{
}

LiveStateFileThread::~LiveStateFileThread()
{
    std::unique_lock lock(m_shared->lock);
    m_shared->stop = true;
    m_shared->changed.notify_all();
    const bool stopped = m_shared->changed.wait_for(lock, kPatience, [this] { return m_shared->stopped; });
    lock.unlock();
    if (stopped) {
        m_thread.join();
        return;
    }
    qWarning("实时状态文件 %s 的磁盘 %lld ms 内没有应答：不再等它写完", qPrintable(m_shared->path),
             static_cast<long long>(kPatience.count()));
    m_thread.detach();
}

void LiveStateFileThread::hand(const QJsonObject& changes)
{
    {
        const std::lock_guard lock(m_shared->lock);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            m_shared->pending.insert(it.key(), it.value());
        m_shared->hasPending = true;
    }
    m_shared->changed.notify_all();
}

bool LiveStateFileThread::waitUntilWritten()
{
    std::unique_lock lock(m_shared->lock);
    return m_shared->changed.wait_for(lock, kPatience, [this] { return !m_shared->hasPending && !m_shared->writing; });
}

QString LiveStateFileThread::problem() const
{
    const std::lock_guard lock(m_shared->lock);
    return m_shared->problem;
}

void LiveStateFileThread::Shared::run()
{
    std::unique_lock guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return hasPending || stop; });
        if (!hasPending) {
            stopped = true;  // with everything written
            changed.notify_all();
            return;
        }
        const QJsonObject changes = std::exchange(pending, QJsonObject());
        hasPending = false;
        writing = true;
        guard.unlock();
        const AtomicFile::Result written = merge(path, changes);
        guard.lock();
        // A path that cannot take the file (a folder there, say) is told of once, until a write goes through.
        if (!written && problem.isEmpty())
            qWarning("实时状态文件 %s 写不进去（%s）：灵动岛看不到 Agent 的状态；若那里是个文件夹，确认没用就移走。",
                     qPrintable(path), qPrintable(written.error));
        problem = written ? QString() : (written.error.isEmpty() ? QStringLiteral("unknown error") : written.error);
        writing = false;
        changed.notify_all();
    }
}
