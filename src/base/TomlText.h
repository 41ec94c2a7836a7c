#pragma once

#include <optional>
#include <string>
#include <vector>

// A TOML text (bytes, without Qt) as lines and statements, for edits that keep every byte they do not
// touch. A line ends at CR LF, LF or CR, each one break; nothing else ends a line.
// Statements follow TOML: a key/value pair spans every line its value spans
// (multi-line strings and arrays), so a line inside such a value is never taken
// for a table header or a setting of its own.
class TomlText {
public:
    struct Line {
        std::string text;    // without its line ending
        std::string ending;  // "\r\n", "\n", "\r"; empty for the last line
    };

    struct Statement {
        enum class Kind { Blank, Comment, Table, ArrayOfTables, KeyValue, Invalid };
        Kind kind = Kind::Blank;
        int firstLine = 0;
        int lastLine = 0;
        std::vector<std::string> table;   // a header: the table it opens; others: the table they stand in (empty: top level)
        std::vector<std::string> key;     // key/value: the dotted key's parts, unquoted, escapes decoded
        int valueStart = 0;  // key/value: offset in the first line just after "="

        bool isHeader() const { return kind == Kind::Table || kind == Kind::ArrayOfTables; }
    };

    // Where a value holds bare text that TOML 1.1 refuses though drafts after it take it (and so
    // does the parser TomlTextCheck runs): a bare key of an inline table with "+" or a character
    // beyond ASCII, or a hexadecimal float. Bare keys of statements are read to the letter (such a
    // statement is Invalid). Only meaningful for a text that is otherwise valid.
    struct DraftSyntax {
        int line = 0;       // 0-based
        bool inKey = false; // a key's character; else a value's
    };

    static TomlText parse(const std::string& text);

    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<Statement>& statements() const { return m_statements; }
    std::string text() const;

    // The text ends inside a multi-line string or array (it is not valid TOML).
    bool endsInsideValue() const { return m_endsInsideValue; }
    const std::optional<DraftSyntax>& firstDraftSyntax() const { return m_draftSyntax; }
    // The text's first line ending; LF when it has none.
    std::string lineEnding() const;
    // Index of the first table header statement, or -1.
    int firstHeaderStatement() const;
    // Indices of the top-level key/value statements whose whole key is `key`.
    std::vector<int> topLevelSettings(const std::string& key) const;

    // Length of a UTF-8 byte order mark at the start of the text (0 or 3); it
    // stays first whatever is inserted before line 0.
    int bomLength() const;

    static bool isSpace(char c) { return c == ' ' || c == '\t'; }

private:
    bool scanValue(int& line, std::size_t pos);

    std::vector<Line> m_lines;
    std::vector<Statement> m_statements;
    bool m_endsInsideValue = false;
    std::optional<DraftSyntax> m_draftSyntax;
};
