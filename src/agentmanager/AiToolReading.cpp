/*
 * Reads the tool table on a worker thread and reports the result through arrived(), with a
 * generation number to tell whether that result still counts.
 */
#include "agentmanager/AiToolReading.h"

#include "agentmanager/AiToolTable.h"

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

AiToolReading::AiToolReading(const AiToolTable& table, QObject* parent) : QObject(parent), m_table(table)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &AiToolReading::finished);
}

AiToolReading::~AiToolReading() { m_watcher.waitForFinished(); }

void AiToolReading::request()
{
    if (m_watcher.isRunning()) {
        m_again = true;
        return;
    }
    m_again = false;
    m_watchedGeneration = ++m_generation;
    m_watcher.setFuture(QtConcurrent::run([&table = m_table] { return table.read(); }));
}

QList<AiToolStatus> AiToolReading::readNow()
{
    ++m_generation;
    return m_table.read();
}

void AiToolReading::finished()
{
    if (m_watcher.isCanceled())
        return;
    // If reading 3 is under way and readNow() raises m_generation to 4, the numbers differ and the
    // older result is dropped.
    if (m_watchedGeneration == m_generation)
        emit arrived(m_watcher.result());
    if (std::exchange(m_again, false))
        request();
}
