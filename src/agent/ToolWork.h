#pragma once

#include <QtGlobal>

#include <optional>

// Whether an AI tool is at work, as light states that name no session tell it
// (bare light states, and requests of hooks that name no tool; the sessions the
// hooks name are ToolSessions'). A prompt submitted (7), a tool about to run or just run (3, 2) and a
// permission asked (1) start or continue work; stop (5) and session end (8) end
// it. A notification (0: also the permission dialog's reminder and a tool's
// compaction), a session start (4: a tool opened, waiting for its first prompt)
// and a task completed (6: one item of a turn) leave it as it was, as does any
// other value. The watchdog's return to stop ends work like a tool's own Stop.
class ToolWork {
public:
    // What light state `state` says of the work; nothing when it leaves it as it was.
    static std::optional<bool> reportedBy(quint8 state);

    bool isWorking() const { return m_working; }
    // Takes in a light state given to the daemon; whether the tool works afterwards.
    bool note(quint8 state);

private:
    bool m_working = false;
};
