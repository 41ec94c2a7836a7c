#pragma once

#include "keyboard/BLELogEntry.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Clock;
class TextLog;

// The keyboard link's communication log: the last 200 entries in memory, every
// line in "ble-comm.log" ("[HH:mm:ss.SSS] message", local time) and in the system
// log. The file is opened once, on the first line, and written off the calling
// thread; nothing here reports a failure.
class QivletLinkLog {
public:
    static constexpr int maxLogEntries = 200;
    using SystemLogSink = std::function<void(const QString& message, bool isError)>;

    // An empty path means Paths::bleCommLog(); an empty sink means the system log.
    QivletLinkLog(const Clock& clock, QString filePath = {}, SystemLogSink systemLog = {});
    ~QivletLinkLog();
    QivletLinkLog(const QivletLinkLog&) = delete;
    QivletLinkLog& operator=(const QivletLinkLog&) = delete;

    const BLELogEntry& append(const QString& message, bool isError);
    // Oldest first.
    const QList<BLELogEntry>& entries() const { return m_entries; }
    // Empties the list in memory; the file keeps its lines.
    void clear() { m_entries.clear(); }

    QString filePath() const { return m_filePath; }
    // Waits until every line appended so far is in the file.
    void flush();

private:
    const Clock& m_clock;
    QString m_filePath;
    SystemLogSink m_systemLog;
    std::shared_ptr<TextLog> m_file;
    QList<BLELogEntry> m_entries;
};
