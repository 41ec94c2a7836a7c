#include "base/TomlTextBounds.h"

#include <string>
#include <string_view>

namespace TomlTextBounds {

namespace {

using Fault = TomlTextCheck::Fault;
using Problem = TomlTextCheck::Problem;

// One pass over the text: statements at the start of a line (headers, keys, the
// values after "="), strings, comments and line breaks, as TOML shapes them.
class Measure {
public:
    explicit Measure(std::string_view text) : m_text(text) {}

    std::optional<Problem> run()
    {
        while (m_pos < m_text.size() && !m_excess) {
            if (m_value || m_string != String::none)
                valueCharacter();
            else
                statementStart();
        }
        return m_excess;
    }

private:
    enum class String { none, basic, literal, multiBasic, multiLiteral };

    bool at(std::string_view what) const { return m_text.compare(m_pos, what.size(), what) == 0; }
    bool atBreak() const { return m_text[m_pos] == '\n' || m_text[m_pos] == '\r'; }

    void exceeded(Fault fault)
    {
        if (!m_excess)
            m_excess = Problem{m_line, fault};
    }

    void deepAs(long depth)
    {
        if (depth > kMaxDepth)
            exceeded(Fault::tooDeep);
    }

    // Past a line break (CR LF, LF or CR), counting the line and its table.
    void lineBreak()
    {
        if (at("\r\n"))
            ++m_pos;
        ++m_pos;
        m_tableParts += m_table;  // the line that ends stands in the table
        if (m_tableParts > kMaxTableParts)
            exceeded(Fault::tooLong);
        ++m_line;
        if (m_line > kMaxLines && m_pos < m_text.size())
            exceeded(Fault::tooLong);
    }

    void skipToLineEnd()
    {
        while (m_pos < m_text.size() && !atBreak())
            ++m_pos;
    }

    // Past a one-line quoted part of a key or header from its quote; false at the line's end.
    bool skipQuoted()
    {
        const char quote = m_text[m_pos++];
        while (m_pos < m_text.size() && !atBreak()) {
            const char c = m_text[m_pos++];
            if (c == quote)
                return true;
            if (quote == '"' && c == '\\' && m_pos < m_text.size() && !atBreak())
                ++m_pos;
        }
        return false;
    }

    // The dotted parts of a key or header up to `end` (or the line's end).
    long dottedParts(char end)
    {
        long parts = 1;
        while (m_pos < m_text.size() && !atBreak() && m_text[m_pos] != end) {
            const char c = m_text[m_pos];
            if (c == '"' || c == '\'') {
                if (!skipQuoted())
                    break;
                continue;
            }
            if (c == '.')
                ++parts;
            ++m_pos;
        }
        return parts;
    }

    void statementStart()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
        if (m_pos >= m_text.size())
            return;
        if (atBreak()) {
            lineBreak();
            return;
        }
        const char c = m_text[m_pos];
        if (c == '#') {
            skipToLineEnd();
            return;
        }
        if (c == '[') {
            m_pos += at("[[") ? 2 : 1;
            m_table = dottedParts(']');
            deepAs(m_table);
            skipToLineEnd();
            return;
        }
        m_base = m_table + dottedParts('=');
        deepAs(m_base);
        if (m_pos < m_text.size() && m_text[m_pos] == '=') {
            ++m_pos;
            m_value = true;
            m_brackets.clear();
        }
    }

    void valueCharacter()
    {
        if (atBreak()) {
            // A one-line string or an inline table's key ends with its line; a value
            // ends with it unless an array, inline table or multi-line string is open.
            if (m_string == String::basic || m_string == String::literal)
                m_string = String::none;
            lineBreak();
            if (m_string == String::none && m_brackets.empty())
                m_value = false;
            return;
        }
        switch (m_string) {
        case String::basic:
        case String::multiBasic:
            if (m_text[m_pos] == '\\') {
                m_pos += m_pos + 1 < m_text.size() && m_text[m_pos + 1] != '\n' && m_text[m_pos + 1] != '\r' ? 2 : 1;
                return;
            }
            if (m_string == String::basic ? m_text[m_pos] == '"' : at("\"\"\"")) {
                m_pos += m_string == String::basic ? 1 : 3;
                m_string = String::none;
                return;
            }
            ++m_pos;
            return;
        case String::literal:
        case String::multiLiteral:
            if (m_string == String::literal ? m_text[m_pos] == '\'' : at("'''")) {
                m_pos += m_string == String::literal ? 1 : 3;
                m_string = String::none;
                return;
            }
            ++m_pos;
            return;
        case String::none: break;
        }

        const char c = m_text[m_pos];
        const bool inTable = !m_brackets.empty() && m_brackets.back() == '{';
        if (c == '"' || c == '\'') {
            const bool multi = at(c == '"' ? "\"\"\"" : "'''");
            m_string = c == '"' ? (multi ? String::multiBasic : String::basic) : (multi ? String::multiLiteral : String::literal);
            m_pos += multi ? 3 : 1;
            return;
        }
        ++m_pos;
        if (c == '#') {
            skipToLineEnd();
        } else if (c == '[' || c == '{') {
            m_brackets += c;
            deepAs(m_base + static_cast<long>(m_brackets.size()));
            m_keyParts = c == '{' ? 1 : 0;
        } else if ((c == ']' || c == '}') && !m_brackets.empty()) {
            m_brackets.pop_back();
            m_keyParts = 0;
        } else if (c == ',' && inTable) {
            m_keyParts = 1;
        } else if (c == '.' && inTable && m_keyParts > 0) {
            ++m_keyParts;
        } else if (c == '=' && inTable && m_keyParts > 0) {
            deepAs(m_base + static_cast<long>(m_brackets.size()) + m_keyParts);
            m_keyParts = 0;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    long m_table = 0;       // the dotted parts of the table the line stands in
    long m_tableParts = 0;  // summed over the lines
    long m_base = 0;        // the table's and the key's parts of the value being read
    bool m_value = false;   // inside the value of a key/value statement
    String m_string = String::none;
    std::string m_brackets;  // the open arrays and inline tables, innermost last
    long m_keyParts = 0;     // the parts of an inline table's key being read; 0 outside one
    std::optional<Problem> m_excess;
};

}  // namespace

std::optional<Problem> firstExcess(const std::string& text) { return Measure(text).run(); }

}  // namespace TomlTextBounds
