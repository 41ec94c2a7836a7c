/*
 * Gathers values for the live-state file and limits how often they are handed to the file thread.
 * Each write goes through hold(), which merges into m_held, and writeFile(), which empties it and
 * builds the JSON changes. write() may leave that second step to the timer, while writeNow() and
 * flush() take it at once and then wait for the thread.
 */
#include "agent/LiveStateWriter.h"

#include <QJsonObject>

#include <utility>

namespace {

double seconds(qint64 msecsSince1970) { return static_cast<double>(msecsSince1970) / 1000.0; }

}  // namespace

// m_path is declared before m_file, so it takes its copy before the path is moved away.
LiveStateWriter::LiveStateWriter(QString path, Scheduler& scheduler)
    : m_path(path), m_scheduler(scheduler), m_file(std::move(path)), m_timer(scheduler)
{
}

void LiveStateWriter::write(const Values& values)
{
    hold(values);
    const auto now = m_scheduler.clock().monotonic();
    if (!m_lastWrite || now - *m_lastWrite >= kMinInterval) {
        writeFile();
        return;
    }
    // A running timer is left alone, so later calls cannot push the write back. With the last
    // write at 100 ms, a call at 104 starts a 6 ms timer, one at 107 only merges, and both go out
    // at 110.
    if (!m_timer.isActive())
        m_timer.startSingleShot(*m_lastWrite + kMinInterval - now, [this] { writeFile(); }, Scheduler::Precision::Precise);
}

void LiveStateWriter::writeNow(const Values& values)
{
    hold(values);
    writeFile();
    m_file.waitUntilWritten();
}

void LiveStateWriter::flush()
{
    if (m_held.any)
        writeFile();
    // Waits even when nothing is held, because an earlier handover may still be on its way to the
    // disk.
    m_file.waitUntilWritten();
}

// Merges field by field: a value not supplied leaves the held one and its time as they were.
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
    if (values.working) {
        held.working = values.working;
        m_held.workingAt = now;
    }
    if (values.sessions)
        held.sessions = values.sessions;
    if (values.switchState)
        held.switchState = values.switchState;
    if (values.workMode)
        held.workMode = values.workMode;
    m_held.any = true;
}

void LiveStateWriter::writeFile()
{
    // A direct write can overtake a pending timer, which would then fire with nothing held and
    // hand over a lone "ts".
    m_timer.cancel();
    const Held held = std::exchange(m_held, Held{});
    const auto now = m_scheduler.clock().monotonic();
    m_lastWrite = now;
    // Held values keep the time they were given.
    const qint64 wallNow = m_scheduler.clock().now().toMSecsSinceEpoch();
    // Subtracts the value's age from the wall clock. With the wall at 5000 ms and the monotonic
    // clock at 110, a value given at 104 is 6 ms old and gets 4.994 s.
    const auto wallAt = [&](std::chrono::milliseconds at) { return seconds(wallNow - (now - at).count()); };

    QJsonObject changes;
    if (held.values.stateValue) {
        changes.insert(QStringLiteral("stateValue"), *held.values.stateValue);
        changes.insert(QStringLiteral("stateTs"), wallAt(held.stateAt));
    }
    if (held.values.lightMode) {
        changes.insert(QStringLiteral("lightMode"), *held.values.lightMode);
        changes.insert(QStringLiteral("lightModeTs"), wallAt(held.lightModeAt));
    }
    if (held.values.working) {
        changes.insert(QStringLiteral("working"), *held.values.working);
        changes.insert(QStringLiteral("workingTs"), wallAt(held.workingAt));
    }
    if (held.values.sessions) {
        changes.insert(QStringLiteral("sessions"), *held.values.sessions);
        changes.insert(QStringLiteral("sessionCount"), held.values.sessions->size());
    }
    if (held.values.switchState)
        changes.insert(QStringLiteral("switchState"), *held.values.switchState);
    if (held.values.workMode)
        changes.insert(QStringLiteral("workMode"), *held.values.workMode);
    changes.insert(QStringLiteral("ts"), seconds(wallNow));
    m_file.hand(changes);
}
