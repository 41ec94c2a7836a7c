#pragma once

#include <QtGlobal>

#include <chrono>
#include <deque>
#include <mutex>

class Clock;

// The key presses and releases this process is about to post itself. Every
// poster notes a key and direction before it sends them; the key event tap takes
// a matching note off when the event comes back, and so tells our own events
// from the user's. A note not taken within a second is dropped (the event went to
// no tap). Any thread.
class SyntheticKeyLedger {
public:
    explicit SyntheticKeyLedger(const Clock& clock);

    // `keycode` is the X key code.
    void note(quint8 keycode, bool down);
    // True when a note of this key and direction was open; it is taken off.
    bool take(quint8 keycode, bool down);

    static SyntheticKeyLedger& shared();

    static constexpr std::chrono::milliseconds kLifetime{1000};
    static constexpr size_t kCapacity = 64;

private:
    struct Note {
        quint8 keycode;
        bool down;
        std::chrono::milliseconds at;
    };
    void dropExpired(std::chrono::milliseconds now);

    const Clock& m_clock;
    std::mutex m_mutex;
    std::deque<Note> m_notes;
};
