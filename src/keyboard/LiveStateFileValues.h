#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

// What the application takes from the daemon's current-ide-state.json at one
// moment. The light state counts while its time ("stateTs", else "ts") is at most
// 30 s old; light mode, lever and work mode while "ts" is at most 120 s old; an AI
// tool at work ("working" true) while "workingTs" (else "ts") is at most 70 s old:
// the watchdog's longest idle limit and one check period, by which a daemon that
// runs has ended work left standing itself. A time in the future counts as fresh. A key of another type, a number with a
// fraction, or a value outside its range counts as missing.
struct LiveStateFileValues {
    static constexpr double lightStateFreshSeconds = 30;
    static constexpr double agentValuesFreshSeconds = 120;
    static constexpr double workingFreshSeconds = 70;
    // Larger files are not read (they cannot be the daemon's).
    static constexpr qint64 maximumFileSize = 64 * 1024;

    bool parsed = false;  // the file was read and held a JSON object
    std::optional<int> liveIDEStateValue;  // light state 0-8
    std::optional<int> agentLightMode;     // 0-255
    std::optional<int> agentSwitchState;   // 0-255; 0 is automatic approval
    std::optional<int> agentWorkMode;      // 0-3
    bool agentWorking = false;             // a tool's hooks report work

    // From the file's bytes; nothing when it could not be read.
    static LiveStateFileValues fromContents(const std::optional<QByteArray>& contents, const QDateTime& now);
    // Reads `path` (missing, unreadable or too large gives the unparsed result).
    static LiveStateFileValues read(const QString& path, const QDateTime& now);

    friend bool operator==(const LiveStateFileValues&, const LiveStateFileValues&) = default;
};
