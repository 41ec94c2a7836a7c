#pragma once

#include "agent/AgentKeyboardLink.h"
#include "foundation/Scheduler.h"

#include <QByteArray>
#include <QHash>

#include <memory>

// The command frames a daemon link waits on a reply for, one per command byte,
// each with its time-out (AgentKeyboardLink::writeCommand).
class AgentCommandWaiters {
public:
    explicit AgentCommandWaiters(Scheduler& scheduler) : m_scheduler(scheduler) {}
    ~AgentCommandWaiters();
    AgentCommandWaiters(const AgentCommandWaiters&) = delete;
    AgentCommandWaiters& operator=(const AgentCommandWaiters&) = delete;

    // Whether `frame` waits now: false (and `completion` answered with none) for a
    // frame that is no command frame or whose byte already waits.
    bool wait(const QByteArray& frame, std::chrono::milliseconds timeout, AgentKeyboardLink::CommandCompletion completion);
    // A reply frame AA BB <command> <status> … CC DD answers its command's waiter;
    // whether it did.
    bool answer(const QByteArray& reply);
    // Every waiter with none (a disconnect).
    void answerAll();

private:
    struct Waiter {
        AgentKeyboardLink::CommandCompletion completion;
        Scheduler::TimerId timeout = 0;
    };
    void finish(quint8 command, std::optional<quint8> status);

    Scheduler& m_scheduler;
    QHash<quint8, Waiter> m_waiters;
};
