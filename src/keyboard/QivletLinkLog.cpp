/*
 * Fans each message out to three places: the system log, the file and the in-memory list, which
 * keeps only the newest entries.
 */
#include "keyboard/QivletLinkLog.h"

#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/TextLog.h"
#include "keyboard/BLESystemLog.h"

QivletLinkLog::QivletLinkLog(const Clock& clock, QString filePath, SystemLogSink systemLog)
    : m_clock(clock),
      m_filePath(filePath.isEmpty() ? Paths::bleCommLog() : std::move(filePath)),
      m_systemLog(systemLog ? std::move(systemLog) : SystemLogSink(&BLESystemLog::write))
{
}

QivletLinkLog::~QivletLinkLog() = default;

const BLELogEntry& QivletLinkLog::append(const QString& message, bool isError)
{
    BLELogEntry entry{QUuid::createUuid(), m_clock.now(), message, isError};
    m_systemLog(message, isError);
    if (!m_file)
        m_file = TextLog::open(m_filePath);  // creates the diagnostics folder
    m_file->post(TextLog::timeOfDayLine(entry.timestamp, message));

    // Moved last, because the file line above still needs the entry's timestamp.
    m_entries.append(std::move(entry));
    if (m_entries.size() > maxLogEntries)
        m_entries.remove(0, m_entries.size() - maxLogEntries);
    // The reference points into the list, so the next append() or clear() can invalidate it.
    return m_entries.constLast();
}

void QivletLinkLog::flush()
{
    if (m_file)
        m_file->flush();
}
