#pragma once

#include "base/FileBound.h"
#include "foundation/DaemonPresence.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the application takes from the daemon's current-ide-state.json at one
// moment. The light state counts while its time ("stateTs", else "ts") is at most
// 30 s old; light mode, lever and work mode while "ts" is at most 120 s old. A time
// more than a moment ahead of the reader's clock (the clock was set back, or the
// file comes from elsewhere) counts as old. A key of another type, a number with a
// fraction, or a value outside its range counts as missing.
//
// Whether an AI tool works ("working" true) and the sessions at work ("sessions")
// follow the daemon's presence lock beside the file (DaemonPresence): while the
// daemon runs they are as it wrote them (it ends work left standing itself); once
// it is gone nothing works and no light state counts, whatever the times say. A
// file without the lock (a daemon of an older build) is judged by its times while a
// daemon answers on its socket: work while "workingTs" (else "ts") is at most 70 s
// old, the older watchdog's longest idle limit and one check period. With no daemon
// answering either, nothing works: the file is what an older daemon left behind.
struct LiveStateFileValues {
    static constexpr double lightStateFreshSeconds = 30;
    static constexpr double agentValuesFreshSeconds = 120;
    static constexpr double workingFreshSeconds = 70;
    // How far ahead a time may be and still count: the file is written by another
    // process of this machine, with times taken a moment before it is read.
    static constexpr double futureToleranceSeconds = 2;
    // At most this many sessions are read (the daemon keeps no more).
    static constexpr int maximumSessions = 64;
    // Larger files are not read (they cannot be the daemon's).
    static constexpr qint64 maximumFileSize = qint64(FileBound::stateFile().bytes);

    bool parsed = false;  // the file was read and held a JSON object
    std::optional<int> liveIDEStateValue;  // light state 0-8
    std::optional<int> agentLightMode;     // 0-255
    std::optional<int> agentSwitchState;   // 0-255; 0 is automatic approval
    std::optional<int> agentWorkMode;      // 0-3
    bool agentWorking = false;             // a tool's hooks report work

    // One session at work: its tool ("claude", "codex", "cursor", "kimi", …) and
    // whether it waits for a permission.
    struct Session {
        QString tool;
        bool waiting = false;
        friend bool operator==(const Session&, const Session&) = default;
    };
    // The sessions at work, in the order they began; none while the file lists none
    // (a daemon of an older build). Empty while nothing works.
    std::optional<QList<Session>> agentSessions;

    // From the file's bytes; nothing when it could not be read. `daemon`: what the
    // presence lock says; `daemonAnswers`: whether a daemon answers on its socket,
    // asked only when there is no lock to tell and the file says a tool works (none
    // given: nobody answers).
    static LiveStateFileValues fromContents(const std::optional<QByteArray>& contents, const QDateTime& now,
                                            DaemonPresence::Seen daemon = DaemonPresence::Seen::unknown,
                                            const std::function<bool()>& daemonAnswers = {});
    // Reads `path`, looks at its presence lock and, when there is none, whether a
    // daemon answers at `daemonSocket` (a missing, unreadable or too large file, or
    // one that is no regular file, gives the unparsed result at once).
    static LiveStateFileValues read(const QString& path, const QDateTime& now, const QString& daemonSocket);

    friend bool operator==(const LiveStateFileValues&, const LiveStateFileValues&) = default;
};
