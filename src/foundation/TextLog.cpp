/*
 * Writes log lines either at once on the caller's thread or through one background thread that
 * serves the logs of the whole process. open() hands out one shared TextLog per absolute path from
 * a registry of weak pointers. append() goes straight to State::write(), while post() queues the
 * line with the State it belongs to, and LogWriter::run() takes lines off in order and calls the
 * same write().
 */
#include "foundation/TextLog.h"

#include "base/BoundedLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

struct TextLog::State {
    State(const QString& path, const BoundedLog::Options& options)
        : path(path), log(QFile::encodeName(path).toStdString(), options)
    {
    }

    QString path;
    BoundedLog log;
    // Serialises append() on callers' threads with the writer thread, which both use `log`.
    std::mutex writeMutex;

    bool write(const QByteArray& line)
    {
        std::lock_guard lock(writeMutex);
        return log.append(std::string_view(line.constData(), static_cast<size_t>(line.size())));
    }
};

namespace {

// One writer thread for every log of the process; lines keep the order in
// which they were posted.
class LogWriter {
public:
    static LogWriter& instance()
    {
        static LogWriter writer;
        return writer;
    }

    void post(std::shared_ptr<TextLog::State> state, QByteArray line)
    {
        {
            std::lock_guard lock(m_mutex);
            // The thread starts with the first posted line, under the mutex, so that two first
            // callers cannot start it twice.
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            m_queue.emplace_back(std::move(state), std::move(line));
        }
        m_wake.notify_one();
    }

    void flush()
    {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough: the last line is taken off before it is written, and
        // m_busy covers that gap. The wait is for the lines of all logs, not of one.
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

    ~LogWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Stopping counts only once the queue is empty, so lines posted before the destructor
            // ran are still written before join() returns.
            if (m_queue.empty() && m_stopping)
                return;
            auto [state, line] = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            // Written without the mutex, so that post() never waits for the disk; m_busy is set
            // before the unlock for flush() to see.
            lock.unlock();
            state->write(line);
            lock.lock();
            m_busy = false;
            if (m_queue.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::pair<std::shared_ptr<TextLog::State>, QByteArray>> m_queue;
    std::thread m_thread;
    bool m_busy = false;
    bool m_stopping = false;
};

std::mutex g_registryMutex;
// Weak pointers, so that the registry does not keep a log open; when its last user lets go, the
// next open() makes a new one. Guarded by g_registryMutex.
std::map<QString, std::weak_ptr<TextLog>>& registry()
{
    static std::map<QString, std::weak_ptr<TextLog>> logs;
    return logs;
}

}  // namespace

TextLog::TextLog(std::shared_ptr<State> state) : m_state(std::move(state)) {}

TextLog::~TextLog() = default;

std::shared_ptr<TextLog> TextLog::open(const QString& path, Options options)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    std::lock_guard lock(g_registryMutex);
    // A log that is already open is returned as it is, and the options of this call are then not
    // applied.
    if (auto existing = registry()[key].lock())
        return existing;

    auto state = std::make_shared<State>(key, BoundedLog::Options{options.maxBytes, options.noFollow});

    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<TextLog> log(new TextLog(std::move(state)));
    registry()[key] = log;
    return log;
}

QString TextLog::path() const { return m_state->path; }

bool TextLog::isOpen() const
{
    std::lock_guard lock(m_state->writeMutex);
    return m_state->log.isOpen();
}

bool TextLog::append(const QByteArray& line) { return m_state->write(line); }

// The queue shares the State, so a posted line is still written if the TextLog is gone by then.
void TextLog::post(const QByteArray& line) { LogWriter::instance().post(m_state, line); }

void TextLog::flush() { LogWriter::instance().flush(); }

QString TextLog::isoLine(const QDateTime& time, const QString& message)
{
    // Both values go in through one arg() call, so a "%1" inside the message is left as it is.
    return QStringLiteral("[%1] %2").arg(time.toUTC().toString(Qt::ISODate), message);
}

QString TextLog::timeOfDayLine(const QDateTime& time, const QString& message)
{
    return QStringLiteral("[%1] %2").arg(time.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz")), message);
}

QByteArray TextLog::jsonLine(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
