#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

#include <optional>

// One process as /proc/<pid>/stat tells of it: its id, its parent's, its name (the
// kernel's: the file name it was started by, at most 15 bytes) and when it started,
// in clock ticks since boot. The id with the start time names that one process: a
// process that is given the id after it has another start time.
struct ProcessStat {
    pid_t pid = 0;
    pid_t parent = 0;
    QByteArray name;
    quint64 startTime = 0;

    // None for a process that is not there (or not to be seen).
    static std::optional<ProcessStat> read(pid_t pid);
    // The text of that file; none when it is not of that form.
    static std::optional<ProcessStat> parse(QByteArrayView text);

    bool isSameProcess(const ProcessStat& other) const { return pid == other.pid && startTime == other.startTime; }
};
