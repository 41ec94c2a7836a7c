/*
 * Runs at most one exchange at a time on a pool thread, with a single waiting slot behind it.
 * send() either starts a drain() or fills the slot; drain() empties it until nothing waits. Both
 * share State, whose mutex guards `running` and `waiting` but is not held during an exchange.
 */
#include "agentmanager/SwitchOverrideQueue.h"

#include <QMutex>
#include <QPromise>
#include <QThreadPool>

struct SwitchOverrideQueue::State {
    struct Request {
        std::optional<quint8> value;
        QPromise<void> promise;
    };

    explicit State(Exchange e) : exchange(std::move(e)) {}

    // Runs on a pool thread: the given request, then whatever waits, until nothing does.
    static void drain(const std::shared_ptr<State>& state, std::shared_ptr<Request> current)
    {
        while (current) {
            state->exchange(current->value);
            current->promise.finish();
            // The slot is emptied and `running` cleared under one lock, so that no send() can
            // leave a value behind after the last look.
            QMutexLocker lock(&state->mutex);
            current = std::exchange(state->waiting, nullptr);
            if (!current)
                state->running = false;
        }
    }

    const Exchange exchange;
    QMutex mutex;
    bool running = false;
    std::shared_ptr<Request> waiting;
};

SwitchOverrideQueue::SwitchOverrideQueue(Exchange exchange) : m_state(std::make_shared<State>(std::move(exchange))) {}

// A running exchange keeps the state alive and ends on its own.
SwitchOverrideQueue::~SwitchOverrideQueue() = default;

QFuture<void> SwitchOverrideQueue::send(std::optional<quint8> value)
{
    auto request = std::make_shared<State::Request>();
    request->value = value;
    request->promise.start();
    QFuture<void> future = request->promise.future();

    QMutexLocker lock(&m_state->mutex);
    if (m_state->running) {
        // With 1 running, sending 2 and then 3 finishes the future of 2 here; the exchange sees 1,
        // then 3.
        if (m_state->waiting)
            m_state->waiting->promise.finish();
        m_state->waiting = std::move(request);
        return future;
    }
    m_state->running = true;
    lock.unlock();
    QThreadPool::globalInstance()->start([state = m_state, request = std::move(request)]() mutable {
        State::drain(state, std::move(request));
    });
    return future;
}
