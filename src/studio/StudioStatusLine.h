#pragma once

#include <QString>

#include <functional>
#include <utility>

// The studio's status line: what happened last, for as long as what it says holds.
// A line set with the state it reports leaves once that state ends (the holder
// changed, the daemon came back, a change is pending, the keyboard connected), and
// the line of the state now takes its place. A line set without a state stays until
// the next one.
class StudioStatusLine {
public:
    // Whether what a line says is still so.
    using Holds = std::function<bool()>;
    struct Line {
        QString text;
        Holds holds;
    };
    // `resting`: the line of the state now, with that state.
    explicit StudioStatusLine(QString initial, std::function<Line()> resting)
        : m_text(std::move(initial)), m_resting(std::move(resting))
    {
    }

    const QString& text() const { return m_text; }
    Line line() const { return {m_text, m_holds}; }
    // True when the text changed.
    bool set(const QString& text, Holds holds = {})
    {
        m_holds = std::move(holds);
        if (text == m_text)
            return false;
        m_text = text;
        return true;
    }
    // After a change of a state a line may report: a line whose state ended gives way
    // to the resting line. True when the text changed.
    bool reconsider()
    {
        if (!m_holds || m_holds())
            return false;
        Line line = m_resting();
        return set(line.text, std::move(line.holds));
    }

private:
    QString m_text;
    Holds m_holds;
    std::function<Line()> m_resting;
};
