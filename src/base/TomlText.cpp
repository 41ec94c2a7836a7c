/*
 * Splits a TOML text into lines and then into statements, keeping each byte so that `text` can put
 * the input back together. `parse` does both passes: it reads keys and headers with the helpers
 * here and calls `scanValue` to find the line where a value ends. The parser is lenient: a line it
 * cannot read becomes an Invalid statement and parsing goes on. Values are only skipped over, not
 * decoded or checked.
 */
#include "base/TomlText.h"

namespace {

using Statement = TomlText::Statement;

bool isBareKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

void skipSpace(const std::string& s, std::size_t& pos)
{
    while (pos < s.size() && TomlText::isSpace(s[pos]))
        ++pos;
}

int hexValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Expects a code point up to 0x10FFFF, which `decodeEscape` has checked. `extra` is the number of
// continuation bytes and also picks the lead byte: U+20AC has extra 2, so 0xE0 | 0x2 gives 0xE2,
// followed by 0x82 and 0xAC.
void appendUtf8(std::string& out, unsigned long c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    static constexpr unsigned char lead[] = {0, 0xC0, 0xE0, 0xF0};
    const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    out += static_cast<char>(lead[extra] | (c >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

// One escape of a "basic" key from the letter after its backslash, decoded into `out`.
bool decodeEscape(const std::string& s, std::size_t& pos, std::string& out)
{
    // The two strings run in parallel: the position of a letter in the first is that of its
    // character in the second, so they have to be changed together.
    static const std::string letters = "btnfre\"\\";
    static const std::string decoded = "\b\t\n\f\r\x1B\"\\";
    const char e = s[pos++];
    if (const std::size_t simple = letters.find(e); simple != std::string::npos) {
        out += decoded[simple];
        return true;
    }
    const int digits = e == 'u' ? 4 : e == 'U' ? 8 : e == 'x' ? 2 : 0;
    // Checked before the loop, so the digits can be read without a test of the end at each one.
    if (digits == 0 || pos + static_cast<std::size_t>(digits) > s.size())
        return false;
    unsigned long c = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = hexValue(s[pos++]);
        if (digit < 0)
            return false;
        c = c * 16 + static_cast<unsigned long>(digit);
    }
    // Surrogate halves and numbers past the Unicode range are not characters, so the escape is
    // refused.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    appendUtf8(out, c);
    return true;
}

// A dotted key from `pos`: bare, "basic" or 'literal' parts joined by dots.
bool parseKey(const std::string& s, std::size_t& pos, std::vector<std::string>& parts)
{
    // On success `pos` stands on the first character after the key that is not white space, where
    // callers look for "=" or "]". On failure `parts` may be half filled, and callers drop it. For
    // example, a . "b.c" gives the two parts a and b.c.
    for (;;) {
        skipSpace(s, pos);
        if (pos >= s.size())
            return false;
        std::string part;
        if (s[pos] == '"') {
            ++pos;
            for (;;) {
                if (pos >= s.size())
                    return false;
                const char c = s[pos++];
                if (c == '"')
                    break;
                if (c == '\\') {
                    if (pos >= s.size() || !decodeEscape(s, pos, part))
                        return false;
                    continue;
                }
                part += c;
            }
        } else if (s[pos] == '\'') {
            // A literal part has no escapes, so the next quote ends it.
            const std::size_t end = s.find('\'', pos + 1);
            if (end == std::string::npos)
                return false;
            part = s.substr(pos + 1, end - pos - 1);
            pos = end + 1;
        } else {
            const std::size_t start = pos;
            while (pos < s.size() && isBareKeyChar(s[pos]))
                ++pos;
            // A bare part needs at least one character, which refuses "a..b" and a key that ends
            // in a dot; quoted parts may be empty.
            if (pos == start)
                return false;
            part = s.substr(start, pos - start);
        }
        parts.push_back(part);
        skipSpace(s, pos);
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            continue;
        }
        return true;
    }
}

// A header line from its "[": the table's key, then only white space or a comment.
bool parseHeader(const std::string& s, std::size_t pos, Statement& statement)
{
    const bool array = pos + 1 < s.size() && s[pos + 1] == '[';
    pos += array ? 2 : 1;
    std::vector<std::string> parts;
    if (!parseKey(s, pos, parts))
        return false;
    const std::string close = array ? "]]" : "]";
    if (s.compare(pos, close.size(), close) != 0)
        return false;
    pos += close.size();
    skipSpace(s, pos);
    if (pos < s.size() && s[pos] != '#')
        return false;
    // `statement` is written only once the whole line has passed, so a failed header keeps the
    // table that `parse` had filled in.
    statement.kind = array ? Statement::Kind::ArrayOfTables : Statement::Kind::Table;
    statement.table = parts;
    return true;
}

}  // namespace

TomlText TomlText::parse(const std::string& text)
{
    TomlText doc;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        const std::size_t end = i;
        // Taking the LF here makes CR LF one break: "a\r\nb" gives the line "a" with the ending
        // "\r\n", then "b".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        doc.m_lines.push_back({text.substr(start, end - start), text.substr(end, i + 1 - end)});
        start = i + 1;
    }
    // What follows the last break is pushed even when empty, so "a\n" has two lines and an empty
    // text has one. `bomLength` relies on there being a first line.
    doc.m_lines.push_back({text.substr(start), {}});

    // The table opened by the last valid header; an invalid header leaves it as it was, and the
    // statements after it stay in that table.
    std::vector<std::string> table;
    for (int line = 0; line < static_cast<int>(doc.m_lines.size()); ++line) {
        const std::string& s = doc.m_lines[line].text;
        Statement statement;
        statement.firstLine = line;
        statement.table = table;
        std::size_t pos = line == 0 ? static_cast<std::size_t>(doc.bomLength()) : 0;
        skipSpace(s, pos);
        if (pos >= s.size()) {
            statement.kind = Statement::Kind::Blank;
        } else if (s[pos] == '#') {
            statement.kind = Statement::Kind::Comment;
        } else if (s[pos] == '[') {
            if (parseHeader(s, pos, statement))
                table = statement.table;
            else
                statement.kind = Statement::Kind::Invalid;
        } else {
            std::vector<std::string> key;
            if (parseKey(s, pos, key) && pos < s.size() && s[pos] == '=') {
                statement.kind = Statement::Kind::KeyValue;
                statement.key = key;
                statement.valueStart = static_cast<int>(pos + 1);
                // `line` is passed by reference: it comes back as the value's last line, so the
                // loop goes on after the value and `lastLine` below is right. When the text ends
                // inside the value, it is the last line of all and the loop stops.
                if (!doc.scanValue(line, pos + 1))
                    doc.m_endsInsideValue = true;
            } else {
                statement.kind = Statement::Kind::Invalid;
            }
        }
        statement.lastLine = line;
        doc.m_statements.push_back(statement);
    }
    return doc;
}

// Moves `line` to the last line of the value that starts at `pos`; false when the
// text ends before the value does. Notes the first draft syntax on the way.
bool TomlText::scanValue(int& line, std::size_t pos)
{
    enum class Open { None, MultiBasic, MultiLiteral } open = Open::None;
    std::string brackets;  // the open arrays and inline tables, innermost last
    bool inKey = false;    // in a key of the innermost inline table
    for (;;) {
        const std::string& s = m_lines[line].text;
        while (pos < s.size()) {
            if (open != Open::None) {
                const char quote = open == Open::MultiBasic ? '"' : '\'';
                if (open == Open::MultiBasic && s[pos] == '\\') {
                    // An escape covers two characters, so an escaped quote cannot close the
                    // string. A backslash at the end of the line takes `pos` past it, which only
                    // ends the inner loop.
                    pos += 2;
                } else if (s.compare(pos, 3, std::string(3, quote)) == 0) {
                    pos += 3;
                    // With five quotes in a row, three close the string here and the other two are
                    // taken as well; left over, they would look like the start of a new string.
                    for (int extra = 0; extra < 2 && pos < s.size() && s[pos] == quote; ++extra)
                        ++pos;  // up to two quotes may end the content
                    open = Open::None;
                } else {
                    ++pos;
                }
                continue;
            }
            const char c = s[pos];
            if (c == '"' || c == '\'') {
                // Three quotes have to be tried first, or the first two would pass for an empty
                // string.
                if (s.compare(pos, 3, std::string(3, c)) == 0) {
                    open = c == '"' ? Open::MultiBasic : Open::MultiLiteral;
                    pos += 3;
                    continue;
                }
                // A one-line string stops at its line's end even without a closing quote, so it
                // cannot swallow the lines that follow.
                for (++pos; pos < s.size() && s[pos] != c; ++pos) {
                    if (c == '"' && s[pos] == '\\')
                        ++pos;
                }
                ++pos;
            } else if (c == '#') {
                // The rest of the line is a comment, so brackets and quotes in it do not count.
                break;
            } else {
                if (c == '[' || c == '{') {
                    brackets += c;
                    // An inline table starts with a key, an array with a value.
                    inKey = c == '{';
                } else if ((c == ']' || c == '}') && !brackets.empty()) {
                    brackets.pop_back();
                    inKey = false;
                } else if (c == ',') {
                    // After a comma a key follows only if the innermost bracket is "{". In {a =
                    // [1, 2], b = 3} the comma between 1 and 2 leaves `inKey` false, while the one
                    // after "]" sets it for b.
                    inKey = !brackets.empty() && brackets.back() == '{';
                } else if (c == '=') {
                    inKey = false;
                } else if (!m_draftSyntax
                           && (inKey ? c == '+' || static_cast<unsigned char>(c) >= 0x80 : c == 'p' || c == 'P')) {
                    m_draftSyntax = DraftSyntax{line, inKey};  // a hexadecimal float's exponent, in a value
                }
                ++pos;
            }
        }
        // A line's end finishes the value unless something is open: with "a = [", "1," and "]" on
        // three lines, the first two leave "[" in `brackets` and the third empties it.
        if (open == Open::None && brackets.empty())
            return true;
        if (line + 1 >= static_cast<int>(m_lines.size()))
            return false;
        ++line;
        pos = 0;
    }
}

int TomlText::bomLength() const
{
    return m_lines.front().text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

std::string TomlText::text() const
{
    std::string out;
    for (const Line& line : m_lines)
        out += line.text + line.ending;
    return out;
}

// In a text with mixed endings the first one found decides.
std::string TomlText::lineEnding() const
{
    for (const Line& line : m_lines) {
        if (!line.ending.empty())
            return line.ending;
    }
    return "\n";
}

int TomlText::firstHeaderStatement() const
{
    for (int i = 0; i < static_cast<int>(m_statements.size()); ++i) {
        if (m_statements[i].isHeader())
            return i;
    }
    return -1;
}

std::vector<int> TomlText::topLevelSettings(const std::string& key) const
{
    std::vector<int> found;
    // No top-level setting can follow a header, so the search stops at the first one.
    for (int i = 0; i < static_cast<int>(m_statements.size()) && !m_statements[i].isHeader(); ++i) {
        const Statement& s = m_statements[i];
        // The whole key has to be this single part: "a.b" as `key` matches a quoted "a.b" but not
        // the dotted a.b, which has two parts. Repeated settings are all returned, in the order of
        // the text.
        if (s.kind == Statement::Kind::KeyValue && s.key == std::vector<std::string>{key})
            found.push_back(i);
    }
    return found;
}
