#pragma once

#include "agentmanager/AiToolStatus.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

class AiToolTable;

// The AI tools read off the GUI thread (AiToolTable::read parses their files): one
// reading at a time; asked again meanwhile, it reads once more when that one is
// done. A reading taken on the spot, after the user's own action on the files,
// makes one still under way count for nothing, so an older reading never follows
// a newer one.
class AiToolReading : public QObject {
    Q_OBJECT
public:
    explicit AiToolReading(const AiToolTable& table, QObject* parent = nullptr);
    // Waits for a reading under way: it reads the table.
    ~AiToolReading() override;

    // A reading in the background; arrived() gives it.
    void request();
    // A reading now, on the calling thread.
    QList<AiToolStatus> readNow();
    bool busy() const { return m_watcher.isRunning(); }

signals:
    void arrived(const QList<AiToolStatus>& tools);

private:
    void finished();

    const AiToolTable& m_table;
    QFutureWatcher<QList<AiToolStatus>> m_watcher;
    quint64 m_generation = 0;          // of the latest reading asked for
    quint64 m_watchedGeneration = 0;   // of the one under way
    bool m_again = false;
};
