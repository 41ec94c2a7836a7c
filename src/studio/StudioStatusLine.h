#pragma once

#include "foundation/Scheduler.h"

#include <QString>

#include <chrono>
#include <functional>

// The studio's status line: what happened last, for as long as what it says holds.
// A line set with the state it reports leaves once that state ends (the holder
// changed, the daemon came back, a change is pending, the keyboard connected), and
// the resting line, the line of the state now, takes its place. A line set without
// a state stays until the next one, unless a standing line waits (a fault said until
// it is mended): that one takes its place once it has been up kReadingTime and no
// write runs, and meanwhile shows beside it.
class StudioStatusLine {
public:
    static constexpr std::chrono::milliseconds kReadingTime{8000};

    // Whether what a line says is still so.
    using Holds = std::function<bool()>;
    struct Line {
        QString text;
        Holds holds;
        // Said until mended, after the line being read.
        bool standing = false;
    };
    struct Rules {
        // The resting line, with its state.
        std::function<Line()> resting;
        // Whether a write runs, whose lines a standing line waits behind.
        std::function<bool()> writing;
        // Called when a line set without a state has been up kReadingTime.
        std::function<void()> read;
    };
    StudioStatusLine(Scheduler& scheduler, QString initial, Rules rules);

    const QString& text() const { return m_text; }
    // The standing line while another holds the line (a write's progress, a line
    // being read, a state's line); empty when none waits.
    QString beside() const;
    Line line() const { return {m_text, m_holds}; }
    // True when the text changed.
    bool set(const QString& text, Holds holds = {});
    // After a change of a state a line may report: a line whose state ended gives way
    // to the resting line, and one without a state to a standing line once it has been
    // read. True when the text changed.
    bool reconsider();

private:
    QString m_text;
    Holds m_holds;
    Rules m_rules;
    ScopedTimer m_reading;
    // A line without a state has been up kReadingTime; the first line counts as read.
    bool m_read = false;
};
