#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <list>

// Confirmed commands waiting for the keyboard's reply, keyed by the command byte
// that the reply echoes. A reply completes the oldest waiter of its byte; every
// waiter has its own id, so a time-out removes only its own. A waiter leaves the
// table before its completion runs, so it is completed at most once.
class QivletResponseWaiters {
public:
    using Id = quint64;
    using Completion = std::function<void(quint8 status, const QByteArray& payload)>;

    Id add(quint8 command, Completion completion);
    // False when the waiter was completed or removed already.
    bool remove(Id id);
    // Completes the oldest waiter of `command`; false when none waits.
    bool complete(quint8 command, quint8 status, const QByteArray& payload);

    bool isEmpty() const { return m_waiters.empty(); }
    bool isWaiting(quint8 command) const;

private:
    struct Waiter {
        Id id;
        quint8 command;
        Completion completion;
    };
    std::list<Waiter> m_waiters;  // in order of arrival
    Id m_nextId = 1;
};
