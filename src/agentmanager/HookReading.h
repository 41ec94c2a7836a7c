#pragma once

#include <QString>

// What an AI tool's own file holds of the system's hooks, as one reading of it.
enum class HookState {
    none,        // nothing of ours
    current,     // exactly what this build writes
    older,       // ours, written by an earlier build (other events, time-outs or program path)
    foreign,     // ours by their commands, but run another installation's agent program found on this machine
    unreadable,  // the tool itself could not read the file: nothing is written into it
};

struct HookReading {
    HookState state = HookState::none;
    QString file;  // the file read
    // Where our hooks begin in it (1-based; 0 when not known); unreadable: see `problem`.
    int line = 0;
    // Unreadable: the sentence that names the file, the line and why.
    QString problem;
    // Foreign: the agent program the hooks run.
    QString program;

    // Nothing of ours in `file`.
    static HookReading noneIn(const QString& file) { return {HookState::none, file, 0, {}, {}}; }

    // Hooks of ours are in the file, whatever their age.
    bool hooked() const { return state == HookState::current || state == HookState::older || state == HookState::foreign; }

    friend bool operator==(const HookReading&, const HookReading&) = default;
};
