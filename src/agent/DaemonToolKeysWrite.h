#pragma once

#include "foundation/Scheduler.h"
#include "platform/KeyboardToolKeys.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class AgentKeyboardLink;
class UserDefaults;

// Whoever holds the keyboard keeps its tool keys true: at each connection to a
// keyboard that the record of the last write (KeyboardToolKeyRecord) does not name as
// written, the daemon writes the tool modes' approve and reject keys as the user
// configured them (KeyboardToolKeys::configured: the defaults where nothing is
// stored), every frame confirmed by the keyboard and kInterCommandDelay apart, then
// saves them to flash; once per connection. The outcome goes to the record and the
// log; a failure is tried again at the next connection, when the configured keys
// change, or when asked (retry()). A write cut off because the keyboard was let go
// (AgentKeyboardLink::release(): the application asked for it) is no failure: the
// record stays as it was, so that the keys are still to be written.
class DaemonToolKeysWrite : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReplyTimeout{5000};
    static constexpr std::chrono::milliseconds kInterCommandDelay{50};

    // `applicationDefaults`: the application's domain, where the studio keeps the
    // configuration and the record.
    DaemonToolKeysWrite(AgentKeyboardLink& link, Scheduler& scheduler, UserDefaults& applicationDefaults,
                        std::function<void(const QString&)> log, QObject* parent = nullptr);

    bool isWriting() const { return m_writing; }
    // Writes now where the record does not name the connected keyboard as written;
    // whether a write runs (also one that ran already).
    bool retry();

signals:
    void finished();

private:
    void onReady();
    void step(int generation, int index);
    void end(const QString& failure);
    void letGo();

    AgentKeyboardLink& m_link;
    Scheduler& m_scheduler;
    UserDefaults& m_defaults;
    std::function<void(const QString&)> m_log;
    ScopedTimer m_pause;
    bool m_writing = false;
    int m_generation = 0;  // of the write, so that a stale reply changes nothing
    QString m_keyboard;
    KeyboardToolKeys::Entries m_entries;
    QList<QByteArray> m_frames;
};
