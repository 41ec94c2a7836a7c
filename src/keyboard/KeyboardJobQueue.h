#pragma once

#include <deque>
#include <functional>
#include <memory>

// Runs jobs strictly one after another, in the order they were asked for. A job is
// started with a `finish` callback and runs until it calls it; only its first call
// counts, and a call after the queue is gone does nothing. The next job starts
// within that call.
class KeyboardJobQueue {
public:
    using Finish = std::function<void()>;
    using Start = std::function<void(Finish finish)>;

    KeyboardJobQueue();
    ~KeyboardJobQueue();
    KeyboardJobQueue(const KeyboardJobQueue&) = delete;
    KeyboardJobQueue& operator=(const KeyboardJobQueue&) = delete;

    // Starts the job now when no job runs.
    void enqueue(Start start);
    bool isRunning() const;
    // The running job and those waiting.
    int pending() const;

private:
    struct State;
    static void runNext(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};
