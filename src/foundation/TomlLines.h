#pragma once

#include "base/TomlText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A TOML text as lines and statements, for edits that keep every byte they do not
// touch: the Qt face of TomlText (which holds the rules). A line ends at CR LF, LF
// or CR, each one break; nothing else ends a line. Statements follow TOML: a
// key/value pair spans every line its value spans (multi-line strings and arrays),
// so a line inside such a value is never taken for a table header or a setting of
// its own.
class TomlLines {
public:
    struct Line {
        QByteArray text;    // without its line ending
        QByteArray ending;  // "\r\n", "\n", "\r"; empty for the last line
    };

    struct Statement {
        using Kind = TomlText::Statement::Kind;
        Kind kind = Kind::Blank;
        int firstLine = 0;
        int lastLine = 0;
        QStringList table;   // a header: the table it opens; others: the table they stand in (empty: top level)
        QStringList key;     // key/value: the dotted key's parts, unquoted
        int valueStart = 0;  // key/value: offset in the first line just after "="

        bool isHeader() const { return kind == Kind::Table || kind == Kind::ArrayOfTables; }
    };

    static TomlLines parse(const QByteArray& text) { return TomlLines(TomlText::parse(text.toStdString())); }
    explicit TomlLines(TomlText core);

    const QList<Line>& lines() const { return m_lines; }
    const QList<Statement>& statements() const { return m_statements; }
    QByteArray text() const { return QByteArray::fromStdString(m_core.text()); }
    const TomlText& core() const { return m_core; }

    // The text ends inside a multi-line string or array (it is not valid TOML).
    bool endsInsideValue() const { return m_core.endsInsideValue(); }
    // The text's first line ending; LF when it has none.
    QByteArray lineEnding() const { return QByteArray::fromStdString(m_core.lineEnding()); }
    // Index of the first table header statement, or -1.
    int firstHeaderStatement() const { return m_core.firstHeaderStatement(); }
    // Indices of the top-level key/value statements whose whole key is `key`.
    QList<int> topLevelSettings(const QString& key) const;

    // Length of a UTF-8 byte order mark at the start of the text (0 or 3); it
    // stays first whatever is inserted before line 0.
    int bomLength() const { return m_core.bomLength(); }

    static bool isSpace(char c) { return TomlText::isSpace(c); }

private:
    TomlText m_core;
    QList<Line> m_lines;
    QList<Statement> m_statements;
};
