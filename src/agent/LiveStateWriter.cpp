#include "agent/LiveStateWriter.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"

#include <QJsonObject>

#include <utility>

namespace {

double seconds(qint64 msecsSince1970) { return static_cast<double>(msecsSince1970) / 1000.0; }

}  // namespace

LiveStateWriter::LiveStateWriter(QString path, Scheduler& scheduler)
    : m_path(std::move(path)), m_scheduler(scheduler), m_timer(scheduler)
{
}

LiveStateWriter::~LiveStateWriter() { flush(); }

void LiveStateWriter::write(const Values& values)
{
    hold(values);
    const auto now = m_scheduler.clock().monotonic();
    if (!m_lastWrite || now - *m_lastWrite >= kMinInterval) {
        writeFile();
        return;
    }
    if (!m_timer.isActive())
        m_timer.startSingleShot(*m_lastWrite + kMinInterval - now, [this] { flush(); }, Scheduler::Precision::Precise);
}

void LiveStateWriter::writeNow(const Values& values)
{
    hold(values);
    writeFile();
}

void LiveStateWriter::flush()
{
    if (m_held.any)
        writeFile();
}

void LiveStateWriter::hold(const Values& values)
{
    Values& held = m_held.values;
    const auto now = m_scheduler.clock().monotonic();
    if (values.stateValue) {
        held.stateValue = values.stateValue;
        m_held.stateAt = now;
    }
    if (values.lightMode) {
        held.lightMode = values.lightMode;
        m_held.lightModeAt = now;
    }
    if (values.switchState)
        held.switchState = values.switchState;
    if (values.workMode)
        held.workMode = values.workMode;
    m_held.any = true;
}

void LiveStateWriter::writeFile()
{
    m_timer.cancel();
    const Held held = std::exchange(m_held, Held{});
    const auto now = m_scheduler.clock().monotonic();
    m_lastWrite = now;
    // Held values keep the time they were given.
    const qint64 wallNow = m_scheduler.clock().now().toMSecsSinceEpoch();
    const auto wallAt = [&](std::chrono::milliseconds at) { return seconds(wallNow - (now - at).count()); };

    QJsonObject object;
    if (const auto bytes = AtomicFile::read(m_path)) {
        if (const auto parsed = Json::parse(*bytes); parsed && parsed->isObject())
            object = parsed->toObject();
    }
    if (held.values.stateValue) {
        object.insert(QStringLiteral("stateValue"), *held.values.stateValue);
        object.insert(QStringLiteral("stateTs"), wallAt(held.stateAt));
    }
    if (held.values.lightMode) {
        object.insert(QStringLiteral("lightMode"), *held.values.lightMode);
        object.insert(QStringLiteral("lightModeTs"), wallAt(held.lightModeAt));
    }
    if (held.values.switchState)
        object.insert(QStringLiteral("switchState"), *held.values.switchState);
    if (held.values.workMode)
        object.insert(QStringLiteral("workMode"), *held.values.workMode);
    object.insert(QStringLiteral("ts"), seconds(wallNow));

    AtomicFile::Options options;
    options.replaceUnreadable = true;  // ours alone; a damaged file starts afresh
    // Rewritten up to a hundred times a second and only ever read live: the rename
    // keeps readers from a partial file, and waiting for the disk would hold the
    // main thread (and the clients behind it) for milliseconds each time.
    options.durable = false;
    AtomicFile::write(m_path, Json::compact(object), options);
}
