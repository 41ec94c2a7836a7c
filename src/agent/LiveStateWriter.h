#pragma once

#include "agent/LiveStateFileThread.h"
#include "foundation/Scheduler.h"

#include <QJsonArray>
#include <QString>

#include <chrono>
#include <optional>

// The daemon's mirror of the keyboard in current-ide-state.json. Each write
// merges into what the file holds: supplied values replace theirs (a light state,
// a light mode and whether a tool works with the time they were given; the
// sessions at work as "sessions", a list of {"tool","state"}, with their count
// "sessionCount"), keys of other writers stay, "ts" is the time of the write. The file is replaced atomically, on a thread of
// its own (LiveStateFileThread); a write that fails is logged once and said by
// problem() until one goes through.
//
// A burst of light states must not cost a file replacement each: a write that
// comes less than kMinInterval after the last one is held, merged with any that
// follow, and goes out kMinInterval after the last, so the file holds the latest
// values at most that long (plus the write itself) after they were given.
class LiveStateWriter {
public:
    static constexpr std::chrono::milliseconds kMinInterval{10};

    struct Values {
        std::optional<quint8> stateValue = std::nullopt;
        std::optional<quint8> lightMode = std::nullopt;
        std::optional<quint8> switchState = std::nullopt;
        std::optional<quint8> workMode = std::nullopt;
        // Whether an AI tool is at work as its hooks report it ("working", with
        // "workingTs"); see ToolWork.
        std::optional<bool> working = std::nullopt;
        // The sessions at work, each {"tool": …, "state": "working" or "waiting"}.
        std::optional<QJsonArray> sessions = std::nullopt;
    };

    LiveStateWriter(QString path, Scheduler& scheduler);
    // What is still held goes to the file.
    ~LiveStateWriter() { flush(); }
    LiveStateWriter(const LiveStateWriter&) = delete;
    LiveStateWriter& operator=(const LiveStateWriter&) = delete;

    QString path() const { return m_path; }
    // Why the file could not be written the last time (the system's words); empty when it was.
    QString problem() const { return m_file.problem(); }
    void write(const Values& values);
    // Writes these values and everything held at once, and returns once they are
    // in the file.
    void writeNow(const Values& values);
    // Writes what is held, if anything, and returns once all is in the file.
    void flush();
    // Returns once what has gone out (not what is held) is in the file.
    void waitUntilWritten() { m_file.waitUntilWritten(); }

private:
    struct Held {
        Values values;
        std::chrono::milliseconds stateAt{0};      // monotonic, with stateValue
        std::chrono::milliseconds lightModeAt{0};  // with lightMode
        std::chrono::milliseconds workingAt{0};    // with working
        bool any = false;
    };

    void hold(const Values& values);
    // Hands what is held to the file thread.
    void writeFile();

    QString m_path;
    Scheduler& m_scheduler;
    LiveStateFileThread m_file;
    ScopedTimer m_timer;
    Held m_held;
    std::optional<std::chrono::milliseconds> m_lastWrite;  // monotonic
};
