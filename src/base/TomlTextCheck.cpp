/*
 * Reads a text from front to back by recursive descent and stops at the first thing that breaks
 * the grammar. Values are checked for form and dropped; what stays is a tree of Node that
 * remembers which names exist and how each table came to be, so that a second definition can be
 * refused. Reader holds the position, the line and the first problem for all the steps, and moves
 * m_current at each header so that the key lines beneath it land in the right table. A step that
 * fails records the fault and returns false, which its callers hand straight up.
 */
#include "base/TomlTextCheck.h"

#include <map>
#include <memory>
#include <vector>

namespace TomlTextCheck {

namespace {

// A table of the document as far as a second definition can be told from a first.
struct Node {
    // An array written as a value stays a `value` even when inline tables fill it, so after a =
    // [{b = 1}] a header [[a]] is refused.
    enum class Kind { value, table, arrayOfTables };
    // How a table came to be: named as the parent of a header, by its own header, by
    // dotted keys, or written whole as an inline table (which nothing may extend).
    enum class Origin { implicit, header, dotted, inlineTable };
    Kind kind = Kind::table;
    Origin origin = Origin::implicit;
    // Looking up an unseen name with operator[] leaves a null pointer here; the lookups below tell
    // a new name from a known one by it and fill the slot at once.
    std::map<std::string, std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Node>> elements;  // arrayOfTables: one table per [[header]]

    static std::unique_ptr<Node> make(Kind kind, Origin origin = Origin::implicit)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->origin = origin;
        return node;
    }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBareKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '-';
}
// Takes the byte as unsigned: as a signed char, a byte of 0x80 or above would be negative and
// count as below 0x20.
bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

// Digits of one base with single underscores between them.
bool digitsWithUnderscores(const std::string& s, std::size_t from, std::size_t to, bool (*digit)(char))
{
    // Both ends must be digits, which also keeps s[i + 1] below in range, since an underscore is
    // never the last character looked at.
    if (from >= to || !digit(s[from]) || !digit(s[to - 1]))
        return false;
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] == '_') {
            // 1_000 passes; 1__000 fails here, as its first underscore is followed by another.
            if (!digit(s[i + 1]))
                return false;
        } else if (!digit(s[i])) {
            return false;
        }
    }
    return true;
}

bool isDecimal(char c) { return isDigit(c); }
bool isOctal(char c) { return c >= '0' && c <= '7'; }
bool isBinary(char c) { return c == '0' || c == '1'; }

bool isNumber(const std::string& t)
{
    // A prefixed number takes no sign: +0x1f goes down the decimal path, which stops at the x and
    // fails the length test at the end.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'o' || t[1] == 'b'))
        return digitsWithUnderscores(t, 2, t.size(), t[1] == 'x' ? isHex : t[1] == 'o' ? isOctal : isBinary);
    std::size_t i = t.size() > 0 && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (t.compare(i, std::string::npos, "inf") == 0 || t.compare(i, std::string::npos, "nan") == 0)
        return true;
    std::size_t end = i;
    while (end < t.size() && (isDigit(t[end]) || t[end] == '_'))
        ++end;
    // A zero may only stand alone before the point: 0 and 0.5 pass, 007 does not. An empty integer
    // part fails too, so .5 is refused.
    if (!digitsWithUnderscores(t, i, end, isDecimal) || (t[i] == '0' && end - i > 1))
        return false;
    if (end < t.size() && t[end] == '.') {
        const std::size_t from = ++end;
        while (end < t.size() && (isDigit(t[end]) || t[end] == '_'))
            ++end;
        if (!digitsWithUnderscores(t, from, end, isDecimal))
            return false;
    }
    if (end < t.size() && (t[end] == 'e' || t[end] == 'E')) {
        ++end;
        if (end < t.size() && (t[end] == '+' || t[end] == '-'))
            ++end;
        const std::size_t from = end;
        while (end < t.size() && (isDigit(t[end]) || t[end] == '_'))
            ++end;
        if (!digitsWithUnderscores(t, from, end, isDecimal))
            return false;
    }
    // The whole token must be used up: 1979-05-27 stops at its first dash, fails here and is left
    // for isDateTime.
    return end == t.size();
}

// `count` digits at `at` whose value is at most `max`; moves `at` past them.
bool field(const std::string& t, std::size_t& at, int count, int max)
{
    int value = 0;
    // Takes exactly `count` digits. A further digit stays where it is and trips the caller's next
    // test: 123:00 fails in isTime, which finds 3 instead of a colon.
    for (int i = 0; i < count; ++i, ++at) {
        if (at >= t.size() || !isDigit(t[at]))
            return false;
        value = value * 10 + (t[at] - '0');
    }
    return value <= max;
}

bool isTime(const std::string& t, std::size_t& at)
{
    if (!field(t, at, 2, 23) || at >= t.size() || t[at++] != ':' || !field(t, at, 2, 59))
        return false;
    // Seconds may be missing, but a second colon demands them, with 60 allowed for a leap second,
    // and a point demands at least one digit: 07:32 and 07:32:60.5 pass, 07:32: does not.
    if (at < t.size() && t[at] == ':') {
        ++at;
        if (!field(t, at, 2, 60))
            return false;
        if (at < t.size() && t[at] == '.') {
            const std::size_t from = ++at;
            while (at < t.size() && isDigit(t[at]))
                ++at;
            if (at == from)
                return false;
        }
    }
    return true;
}

bool isDateTime(const std::string& t)
{
    std::size_t at = 0;
    // A colon in third place means a time alone, since a date has a digit there.
    if (t.size() >= 3 && t[2] == ':')
        return isTime(t, at) && at == t.size();
    if (!field(t, at, 4, 9999) || at >= t.size() || t[at++] != '-' || !field(t, at, 2, 12) || at >= t.size()
        || t[at++] != '-' || !field(t, at, 2, 31))
        return false;
    if (at == t.size())
        return true;
    if (t[at] != 'T' && t[at] != 't' && t[at] != ' ')
        return false;
    ++at;
    if (!isTime(t, at))
        return false;
    if (at == t.size())
        return true;
    // An offset needs a date before the time; a lone 07:32Z was already refused above, where the
    // time must end the token.
    if (t[at] == 'Z' || t[at] == 'z')
        return at + 1 == t.size();
    if (t[at] != '+' && t[at] != '-')
        return false;
    ++at;
    return field(t, at, 2, 23) && at < t.size() && t[at++] == ':' && field(t, at, 2, 59) && at == t.size();
}

// The first byte that does not belong to valid UTF-8, or npos.
std::size_t firstNonUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xC3 starts with 110, so one;
        // 0xE2 starts with 1110, so two. A continuation byte in lead position matches no pattern
        // and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // Refuses a sequence cut off by the end before its bytes are read: a lead with two to
        // follow at index 5 of 7 bytes gives 5 + 2 >= 7.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return i;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80)
                return i;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return std::string::npos;
}

// Holds a reference to the text, which must outlive it, and a pointer into its own tree. One
// Reader serves one run.
class Reader {
public:
    explicit Reader(const std::string& text) : m_s(text), m_current(&m_root) {}

    std::optional<Problem> run()
    {
        // Checked for the whole text first, so the steps below can take bytes of 0x80 and above in
        // strings and comments as they come.
        if (const std::size_t bad = firstNonUtf8(m_s); bad != std::string::npos) {
            for (std::size_t i = 0; i < bad; ++i)
                m_line += m_s[i] == '\n' ? 1 : 0;
            return Problem{m_line, Fault::notUtf8};
        }
        if (m_s.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_pos = 3;
        while (!m_problem && !atEnd()) {
            skipSpace();
            if (newline() || skipComment())
                continue;
            // Key lines go into the table of the last header, or the root before any header.
            // endOfLine runs only after success, because a failed step leaves m_pos in the middle
            // of something.
            if (peek() == '[' ? header() : keyValue(*m_current))
                endOfLine();
        }
        return m_problem;
    }

private:
    bool atEnd() const { return m_pos >= m_s.size(); }
    // Gives NUL past the end, so a test for a certain character needs no bounds check; atEnd tells
    // the end from a NUL in the text.
    char peek(std::size_t ahead = 0) const { return m_pos + ahead < m_s.size() ? m_s[m_pos + ahead] : '\0'; }
    bool startsWith(const char* text) const { return m_s.compare(m_pos, std::char_traits<char>::length(text), text) == 0; }

    // `line`: where the construct that does not close began (0: the current line).
    bool fail(Fault fault, int line = 0)
    {
        // The first problem stays, so a later call while the steps unwind cannot move the line.
        if (!m_problem)
            m_problem = Problem{line > 0 ? line : m_line, fault};
        return false;
    }

    void skipSpace()
    {
        while (peek() == ' ' || peek() == '\t')
            ++m_pos;
    }

    // Takes one line break (LF, CR LF or CR).
    bool newline()
    {
        if (peek() == '\r') {
            // CR LF is one break and raises the line count once.
            m_pos += peek(1) == '\n' ? 2 : 1;
        } else if (peek() == '\n') {
            ++m_pos;
        } else {
            return false;
        }
        ++m_line;
        return true;
    }

    bool skipComment()
    {
        if (peek() != '#')
            return false;
        while (!atEnd() && peek() != '\n' && peek() != '\r')
            ++m_pos;
        return true;
    }

    // Blank space, comments and line breaks, as arrays allow between their values.
    void skipBlank()
    {
        for (;;) {
            skipSpace();
            if (!newline() && !skipComment())
                return;
        }
    }

    void endOfLine()
    {
        // a = 1 b = 2 stops here: after the value and the blank, b is neither a comment nor a line
        // break.
        skipSpace();
        skipComment();
        if (!atEnd() && !newline())
            fail(Fault::trailingText);
    }

    bool escape()
    {
        const char e = peek();
        ++m_pos;
        static const std::string simple = "btnfr\"\\e";
        if (simple.find(e) != std::string::npos && e != '\0')
            return true;
        const int hex = e == 'u' ? 4 : e == 'U' ? 8 : e == 'x' ? 2 : 0;
        if (hex == 0)
            return fail(Fault::badEscape);
        for (int i = 0; i < hex; ++i, ++m_pos) {
            if (!isHex(peek()))
                return fail(Fault::badEscape);
        }
        return true;
    }

    // A one-line string from its opening quote; its text (escapes as written) in `out`.
    bool singleLineString(std::string* out)
    {
        const char quote = peek();
        ++m_pos;
        for (;;) {
            if (atEnd() || peek() == '\n' || peek() == '\r')
                return fail(Fault::unclosedString);
            const char c = peek();
            if (c == quote) {
                ++m_pos;
                return true;
            }
            if (isControl(static_cast<unsigned char>(c)))
                return fail(Fault::controlCharacter);
            // Only a basic string has escapes, and escape() takes an escaped quote before it can
            // close the string. In a literal string a backslash is content, so 'C:\' ends at its
            // second quote.
            if (c == '\\' && quote == '"') {
                const std::size_t from = m_pos++;
                if (!escape())
                    return false;
                if (out)
                    out->append(m_s, from, m_pos - from);
                continue;
            }
            if (out)
                *out += c;
            ++m_pos;
        }
    }

    bool multiLineString()
    {
        const char quote = peek();
        m_pos += 3;
        const std::string close(3, quote);
        const int opened = m_line;
        for (;;) {
            if (atEnd())
                return fail(Fault::unclosedString, opened);
            if (startsWith(close.c_str())) {
                m_pos += 3;
                // With five quotes in a row, three are taken as the close and two here; a sixth is
                // left over for the caller's next step to refuse.
                for (int extra = 0; extra < 2 && peek() == quote; ++extra)
                    ++m_pos;  // up to two quotes may end the content
                return true;
            }
            // Must come before the control character test, which would refuse the break itself,
            // and keeps m_line right inside the string.
            if (newline())
                continue;
            const char c = peek();
            if (c == '\\' && quote == '"') {
                ++m_pos;
                // A backslash at the end of a line joins it to the next.
                std::size_t at = m_pos;
                while (at < m_s.size() && (m_s[at] == ' ' || m_s[at] == '\t'))
                    ++at;
                if (at < m_s.size() && (m_s[at] == '\n' || m_s[at] == '\r')) {
                    // Stops on the break, not past it, so that newline() takes and counts it.
                    m_pos = at;
                    continue;
                }
                if (!escape())
                    return false;
                continue;
            }
            if (isControl(static_cast<unsigned char>(c)))
                return fail(Fault::controlCharacter);
            ++m_pos;
        }
    }

    // Appends the parts of a dotted key and leaves m_pos on the first character after it that is
    // no blank, so callers can test for = or ] directly. A quoted part may be empty or hold dots;
    // a bare part needs a character, so a..b fails.
    bool key(std::vector<std::string>& parts)
    {
        for (;;) {
            skipSpace();
            std::string part;
            if (peek() == '"' || peek() == '\'') {
                if (startsWith("\"\"\"") || startsWith("'''"))
                    return fail(Fault::badKey);
                if (!singleLineString(&part))
                    return false;
            } else {
                const std::size_t from = m_pos;
                while (isBareKeyChar(peek()))
                    ++m_pos;
                if (m_pos == from)
                    return fail(Fault::badKey);
                part = m_s.substr(from, m_pos - from);
            }
            parts.push_back(std::move(part));
            skipSpace();
            if (peek() != '.')
                return true;
            ++m_pos;
        }
    }

    // The table that the dotted key's parts before the last name, from `table`.
    Node* dottedParent(Node& table, const std::vector<std::string>& parts)
    {
        // For a.b.c = 1 this finds or makes a, then b, and returns b; a key of one part gives
        // `table` itself. With [a.b], then [a] and b.c = 1, b has its own header, so the key is
        // refused.
        Node* at = &table;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            auto& child = at->children[parts[i]];
            if (!child)
                child = Node::make(Node::Kind::table, Node::Origin::dotted);
            else if (child->kind != Node::Kind::table || child->origin == Node::Origin::header
                     || child->origin == Node::Origin::inlineTable)
                return fail(Fault::keyDefinedTwice), nullptr;
            at = child.get();
        }
        return at;
    }

    bool keyValue(Node& table)
    {
        std::vector<std::string> parts;
        if (!key(parts))
            return false;
        if (peek() != '=')
            return fail(Fault::missingEquals);
        ++m_pos;
        skipSpace();
        // The value is read into a node of its own and joined to the tree only afterwards. A
        // double key is therefore reported at the line where its value ends.
        std::unique_ptr<Node> value = Node::make(Node::Kind::value);
        if (!this->value(*value))
            return false;
        Node* parent = dottedParent(table, parts);
        if (!parent)
            return false;
        auto& slot = parent->children[parts.back()];
        // A table made by dotted keys counts as well: a.b = 1 followed by a = 2 is refused.
        if (slot)
            return fail(Fault::keyDefinedTwice);
        slot = std::move(value);
        return true;
    }

    bool value(Node& out)
    {
        const char c = peek();
        if (c == '"' || c == '\'')
            return startsWith("\"\"\"") || startsWith("'''") ? multiLineString() : singleLineString(nullptr);
        if (c == '[' || c == '{') {
            // Deeper than any tool's file: refused before it could exhaust the stack.
            if (m_depth == kMaximumDepth)
                return fail(Fault::badValue);
            // Counts the recursion, which comes back to value() through array() or through
            // inlineTable() and keyValue(); it is lowered again even when the inner read failed.
            ++m_depth;
            bool read = false;
            if (c == '[') {
                read = array();
            } else {
                out.kind = Node::Kind::table;
                out.origin = Node::Origin::inlineTable;
                read = inlineTable(out);
            }
            --m_depth;
            return read;
        }
        const std::size_t from = m_pos;
        while (!atEnd() && std::string(" \t,]}#\r\n").find(peek()) == std::string::npos)
            ++m_pos;
        // A date and a time apart by a blank are one value.
        if (m_pos - from == 10 && m_s[from + 4] == '-' && peek() == ' ' && isDigit(peek(1)) && isDigit(peek(2))
            && peek(3) == ':') {
            // For 1979-05-27 07:32 the first loop stops after ten characters, and the digits and
            // colon ahead show a time. Without this step the token would end at the date and 07:32
            // would be refused as text after it.
            ++m_pos;
            while (!atEnd() && std::string(" \t,]}#\r\n").find(peek()) == std::string::npos)
                ++m_pos;
        }
        const std::string token = m_s.substr(from, m_pos - from);
        // An empty token, as from a = with nothing behind it, passes none of these tests and
        // becomes a badValue.
        if (token == "true" || token == "false" || isNumber(token) || isDateTime(token))
            return true;
        return fail(Fault::badValue);
    }

    bool array()
    {
        ++m_pos;
        const int opened = m_line;
        for (;;) {
            skipBlank();
            if (atEnd())
                return fail(Fault::unclosedArray, opened);
            // Reached at the start, after an element and after a comma, so [] and [1, ] both pass.
            if (peek() == ']') {
                ++m_pos;
                return true;
            }
            // Dropped after the check, since no header or key can reach into an array value; an
            // inline table still needs the node to find its own double keys.
            Node element;
            if (!value(element))
                return false;
            skipBlank();
            if (atEnd())
                return fail(Fault::unclosedArray, opened);
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() != ']')
                return fail(Fault::badValue);
        }
    }

    bool inlineTable(Node& table)
    {
        ++m_pos;
        const int opened = m_line;
        for (;;) {
            skipBlank();
            if (atEnd())
                return fail(Fault::unclosedInlineTable, opened);
            if (peek() == '}') {
                ++m_pos;
                return true;
            }
            // Its own keys extend it while it is being written.
            table.origin = Node::Origin::implicit;
            const bool read = keyValue(table);
            table.origin = Node::Origin::inlineTable;
            if (!read)
                return false;
            skipBlank();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            // A text that ends here is reported at the opening brace, a wrong character at the
            // current line, for which 0 stands.
            if (peek() != '}')
                return fail(Fault::unclosedInlineTable, atEnd() ? opened : 0);
        }
    }

    bool header()
    {
        const bool isArray = peek(1) == '[';
        m_pos += isArray ? 2 : 1;
        std::vector<std::string> parts;
        if (!key(parts))
            return false;
        if (!(isArray ? startsWith("]]") : peek() == ']'))
            return fail(Fault::badHeader);
        m_pos += isArray ? 2 : 1;

        // Parents not seen before become implicit tables, which may still get a header of their
        // own. An array of tables stands for its newest element, so after a second [[p]] a header
        // [p.q] makes a new table. back() has an element to give, because the array gets its first
        // one in the same call that makes it.
        Node* at = &m_root;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            auto& child = at->children[parts[i]];
            if (!child)
                child = Node::make(Node::Kind::table);
            if (child->kind == Node::Kind::arrayOfTables)
                at = child->elements.back().get();
            else if (child->kind == Node::Kind::table && child->origin != Node::Origin::inlineTable)
                at = child.get();
            else
                return fail(Fault::tableDefinedTwice);
        }
        auto& last = at->children[parts.back()];
        if (isArray) {
            if (!last)
                last = Node::make(Node::Kind::arrayOfTables);
            else if (last->kind != Node::Kind::arrayOfTables)
                return fail(Fault::tableDefinedTwice);
            last->elements.push_back(Node::make(Node::Kind::table, Node::Origin::header));
            m_current = last->elements.back().get();
            return true;
        }
        // After [a.b], a header [a] is allowed once: a was only implied, and its origin now turns
        // to header, so the next [a] is refused.
        if (!last)
            last = Node::make(Node::Kind::table, Node::Origin::header);
        else if (last->kind == Node::Kind::table && last->origin == Node::Origin::implicit)
            last->origin = Node::Origin::header;
        else
            return fail(Fault::tableDefinedTwice);
        m_current = last.get();
        return true;
    }

    static constexpr int kMaximumDepth = 128;  // arrays and inline tables within each other

    const std::string& m_s;
    std::size_t m_pos = 0;
    int m_depth = 0;
    int m_line = 1;
    std::optional<Problem> m_problem;
    Node m_root;
    // Points at m_root or a node beneath it. Nodes are held by unique_ptr, so it stays valid while
    // the maps and vectors around them grow.
    Node* m_current;
};

}  // namespace

std::optional<Problem> firstProblem(const std::string& text) { return Reader(text).run(); }

}  // namespace TomlTextCheck
