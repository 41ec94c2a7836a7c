#include "foundation/TomlLines.h"

namespace {

using Statement = TomlLines::Statement;

bool isBareKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

void skipSpace(const QByteArray& s, qsizetype& pos)
{
    while (pos < s.size() && TomlLines::isSpace(s[pos]))
        ++pos;
}

// A dotted key from `pos`: bare, "basic" or 'literal' parts joined by dots.
bool parseKey(const QByteArray& s, qsizetype& pos, QStringList& parts)
{
    for (;;) {
        skipSpace(s, pos);
        if (pos >= s.size())
            return false;
        QByteArray part;
        if (s[pos] == '"') {
            ++pos;
            for (;;) {
                if (pos >= s.size())
                    return false;
                const char c = s[pos++];
                if (c == '"')
                    break;
                if (c == '\\' && pos < s.size()) {
                    const char e = s[pos++];
                    part += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    continue;
                }
                part += c;
            }
        } else if (s[pos] == '\'') {
            const qsizetype end = s.indexOf('\'', pos + 1);
            if (end < 0)
                return false;
            part = s.mid(pos + 1, end - pos - 1);
            pos = end + 1;
        } else {
            const qsizetype start = pos;
            while (pos < s.size() && isBareKeyChar(s[pos]))
                ++pos;
            if (pos == start)
                return false;
            part = s.mid(start, pos - start);
        }
        parts << QString::fromUtf8(part);
        skipSpace(s, pos);
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            continue;
        }
        return true;
    }
}

// A header line from its "[": the table's key, then only white space or a comment.
bool parseHeader(const QByteArray& s, qsizetype pos, Statement& statement)
{
    const bool array = pos + 1 < s.size() && s[pos + 1] == '[';
    pos += array ? 2 : 1;
    QStringList parts;
    if (!parseKey(s, pos, parts))
        return false;
    const QByteArray close = array ? "]]" : "]";
    if (s.mid(pos, close.size()) != close)
        return false;
    pos += close.size();
    skipSpace(s, pos);
    if (pos < s.size() && s[pos] != '#')
        return false;
    statement.kind = array ? Statement::Kind::ArrayOfTables : Statement::Kind::Table;
    statement.table = parts;
    return true;
}

}  // namespace

TomlLines TomlLines::parse(const QByteArray& text)
{
    TomlLines doc;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        const qsizetype end = i;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        doc.m_lines.append({text.mid(start, end - start), text.mid(end, i + 1 - end)});
        start = i + 1;
    }
    doc.m_lines.append({text.mid(start), {}});

    QStringList table;
    for (int line = 0; line < doc.m_lines.size(); ++line) {
        const QByteArray& s = doc.m_lines[line].text;
        Statement statement;
        statement.firstLine = line;
        statement.table = table;
        qsizetype pos = line == 0 ? doc.bomLength() : 0;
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
            QStringList key;
            if (parseKey(s, pos, key) && pos < s.size() && s[pos] == '=') {
                statement.kind = Statement::Kind::KeyValue;
                statement.key = key;
                statement.valueStart = static_cast<int>(pos + 1);
                if (!doc.scanValue(line, pos + 1))
                    doc.m_endsInsideValue = true;
            } else {
                statement.kind = Statement::Kind::Invalid;
            }
        }
        statement.lastLine = line;
        doc.m_statements.append(statement);
    }
    return doc;
}

// Moves `line` to the last line of the value that starts at `pos`; false when the
// text ends before the value does.
bool TomlLines::scanValue(int& line, qsizetype pos) const
{
    enum class Open { None, MultiBasic, MultiLiteral } open = Open::None;
    int depth = 0;  // open arrays and inline tables
    for (;;) {
        const QByteArray& s = m_lines[line].text;
        while (pos < s.size()) {
            if (open != Open::None) {
                const char quote = open == Open::MultiBasic ? '"' : '\'';
                if (open == Open::MultiBasic && s[pos] == '\\') {
                    pos += 2;
                } else if (s.mid(pos, 3) == QByteArray(3, quote)) {
                    pos += 3;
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
                if (s.mid(pos, 3) == QByteArray(3, c)) {
                    open = c == '"' ? Open::MultiBasic : Open::MultiLiteral;
                    pos += 3;
                    continue;
                }
                for (++pos; pos < s.size() && s[pos] != c; ++pos) {
                    if (c == '"' && s[pos] == '\\')
                        ++pos;
                }
                ++pos;
            } else if (c == '#') {
                break;
            } else {
                if (c == '[' || c == '{')
                    ++depth;
                else if ((c == ']' || c == '}') && depth > 0)
                    --depth;
                ++pos;
            }
        }
        if (open == Open::None && depth == 0)
            return true;
        if (line + 1 >= m_lines.size())
            return false;
        ++line;
        pos = 0;
    }
}

int TomlLines::bomLength() const
{
    return m_lines.first().text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

QByteArray TomlLines::text() const
{
    QByteArray out;
    for (const Line& line : m_lines)
        out += line.text + line.ending;
    return out;
}

QByteArray TomlLines::lineEnding() const
{
    for (const Line& line : m_lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return "\n";
}

int TomlLines::firstHeaderStatement() const
{
    for (int i = 0; i < m_statements.size(); ++i) {
        if (m_statements[i].isHeader())
            return i;
    }
    return -1;
}

QList<int> TomlLines::topLevelSettings(const QString& key) const
{
    QList<int> found;
    for (int i = 0; i < m_statements.size() && !m_statements[i].isHeader(); ++i) {
        const Statement& s = m_statements[i];
        if (s.kind == Statement::Kind::KeyValue && s.key == QStringList{key})
            found << i;
    }
    return found;
}
