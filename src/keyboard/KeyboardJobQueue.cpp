/*
 * Keeps a first-in, first-out queue in a State that the finish callbacks reach through weak
 * pointers. enqueue() starts a job at once when none runs; the job's finish call clears the
 * running mark and enters runNext() for the next one. Nothing is locked, so all calls must come
 * from one thread.
 */
#include "keyboard/KeyboardJobQueue.h"

#include <QtGlobal>

struct KeyboardJobQueue::State {
    std::deque<Start> waiting;
    bool running = false;
    quint64 serial = 0;   // of the running job
    bool starting = false;  // inside runNext: a job that ends at once does not recurse
};

KeyboardJobQueue::KeyboardJobQueue() : m_state(std::make_shared<State>()) {}

KeyboardJobQueue::~KeyboardJobQueue() = default;

void KeyboardJobQueue::enqueue(Start start)
{
    m_state->waiting.push_back(std::move(start));
    if (!m_state->running)
        runNext(m_state);
}

bool KeyboardJobQueue::isRunning() const { return m_state->running; }

int KeyboardJobQueue::pending() const { return int(m_state->waiting.size()) + (m_state->running ? 1 : 0); }

void KeyboardJobQueue::runNext(const std::shared_ptr<State>& state)
{
    if (state->starting)
        return;  // the loop below picks the next job
    state->starting = true;
    while (!state->running && !state->waiting.empty()) {
        Start start = std::move(state->waiting.front());
        state->waiting.pop_front();
        state->running = true;
        // Ties the callback to this job: if job 1 calls finish again while job 2 runs, its serial
        // 1 no longer matches 2 and the call is ignored.
        const quint64 serial = ++state->serial;
        std::weak_ptr<State> weak = state;
        start([weak, serial] {
            const auto s = weak.lock();
            if (!s || !s->running || s->serial != serial)
                return;
            s->running = false;
            runNext(s);
        });
    }
    state->starting = false;
}
