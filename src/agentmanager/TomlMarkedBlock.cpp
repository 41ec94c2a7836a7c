/*
 * Finds, removes and appends blocks of lines between two marker comments in a TOML text. find()
 * turns the markers into line ranges; the removals mark lines in a list of flags, one per line of
 * the parsed text, and keptLines() builds the result from the lines not marked. removeOwn() spares
 * what others wrote inside a block, while remove() takes the block whole. Ranges and flags are
 * line indexes into one TomlLines, so they hold only for the document they came from.
 */
#include "agentmanager/TomlMarkedBlock.h"

#include <QSet>

#include <algorithm>

namespace TomlMarkedBlock {

namespace {

QByteArray trimmedLine(const TomlLines& doc, int index)
{
    // Without the byte order mark cut off, a marker or header on the first line would not compare
    // equal.
    return trimmedSpaces(doc.lines()[index].text.mid(index == 0 ? doc.bomLength() : 0));
}

// A real blank line: the empty piece after a final line break is none.
bool isBlank(const TomlLines& doc, int index)
{
    const int count = static_cast<int>(doc.lines().size());
    if (index < 0 || index >= count)
        return false;
    // "a\n" has an empty piece at index 1 that is no line of its own; counting it as blank would
    // let a removal take the break after "a".
    if (index == count - 1 && doc.lines()[index].text.size() == (index == 0 ? doc.bomLength() : 0))
        return false;
    return trimmedLine(doc, index).isEmpty();
}

// Index of the first marker statement from statement `from`, or -1.
int findMarker(const TomlLines& doc, int from, const QByteArray& marker)
{
    const auto& statements = doc.statements();
    for (int i = from; i < statements.size(); ++i) {
        const TomlLines::Statement& s = statements[i];
        // The marker must be a comment statement of its own; the same words in a key's value do
        // not count.
        if (s.kind == TomlLines::Statement::Kind::Comment && trimmedLine(doc, s.firstLine) == marker)
            return i;
    }
    return -1;
}

}  // namespace

QByteArray trimmedSpaces(const QByteArray& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && TomlLines::isSpace(line[begin]))
        ++begin;
    while (end > begin && TomlLines::isSpace(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

QList<LineRange> find(const TomlLines& doc, const QString& startMarker, const QString& endMarker)
{
    const QByteArray start = startMarker.toUtf8();
    const QByteArray end = endMarker.toUtf8();
    QList<LineRange> ranges;
    int from = 0;
    for (;;) {
        const int first = findMarker(doc, from, start);
        if (first < 0)
            break;
        // A second start marker before the end marker falls inside the block: start, start, end
        // gives one range. A start marker with no end after it gives none, so the text below it
        // stays.
        const int last = findMarker(doc, first, end);
        if (last < 0)
            break;
        ranges.append({doc.statements()[first].firstLine, doc.statements()[last].lastLine});
        from = last + 1;
    }
    return ranges;
}

namespace {

// Marks the lines of the block that the system wrote; answers whether anything
// else stands inside it.
bool markOwnLines(const TomlLines& doc, const LineRange& range, const QSet<QByteArray>& own, QList<bool>& removed)
{
    using Kind = TomlLines::Statement::Kind;
    bool foreign = false;
    bool inOwnTable = false;  // keys before the block's first header belong to the table above it
    bool previousMine = true;  // the start marker
    QList<int> pendingBlanks;
    for (const TomlLines::Statement& s : doc.statements()) {
        if (s.lastLine < range.first || s.firstLine > range.last)
            continue;
        bool mine = false;
        if (s.kind == Kind::Blank) {
            pendingBlanks.append(s.firstLine);
            continue;
        }
        // A header decides for the keys below it: under one that is not in `own`, each key counts
        // as foreign. Comments are judged by their own text and leave inOwnTable as it is.
        if (s.isHeader()) {
            inOwnTable = own.contains(trimmedLine(doc, s.firstLine));
            mine = inOwnTable;
        } else if (s.kind == Kind::Comment) {
            mine = own.contains(trimmedLine(doc, s.firstLine));
        } else {
            mine = inOwnTable;
        }
        // Blank lines go with what follows them, and with what the system wrote
        // before them.
        for (const int blank : std::as_const(pendingBlanks))
            removed[blank] = mine || previousMine;
        pendingBlanks.clear();
        previousMine = mine;
        for (int i = s.firstLine; i <= s.lastLine; ++i)
            removed[i] = mine;
        foreign = foreign || !mine;
    }
    for (const int blank : std::as_const(pendingBlanks))
        removed[blank] = true;
    return foreign;
}

// A block goes whole, with one blank line next to it: the one above, else the one below.
void markWholeBlock(const TomlLines& doc, const LineRange& range, QList<bool>& removed)
{
    for (int i = range.first; i <= range.last; ++i)
        removed[i] = true;
    // Lines "a", blank, block, blank, "b" become "a", blank, "b". If an earlier block already took
    // the blank above, the one below is tried. isBlank() answers false outside the document, which
    // keeps the indexes in range.
    if (isBlank(doc, range.first - 1) && !removed[range.first - 1])
        removed[range.first - 1] = true;
    else if (isBlank(doc, range.last + 1))
        removed[range.last + 1] = true;
}

// The text of the lines not removed. When the last line goes, the line left last
// loses its break too, as it had none before the lines were added.
QByteArray keptLines(const TomlLines& doc, const QList<bool>& removed)
{
    const auto& lines = doc.lines();
    const int count = static_cast<int>(lines.size());
    // The byte order mark is part of the first line's text and must outlive that line.
    QByteArray out = removed.value(0) ? lines[0].text.left(doc.bomLength()) : QByteArray();
    qsizetype lastKeptEnding = -1;  // where the last kept line's break starts in `out`
    for (int i = 0; i < count; ++i) {
        if (removed[i])
            continue;
        out += lines[i].text;
        lastKeptEnding = out.size();
        out += lines[i].ending;
    }
    // Undoes append() on a text without a final break: "a" became "a\n\n" plus the block, and with
    // the block and the blank above it gone, "a\n" is cut back to "a".
    if (count > 0 && removed[count - 1] && lastKeptEnding >= 0)
        out.truncate(lastKeptEnding);
    return out;
}

}  // namespace

QByteArray withoutLines(const TomlLines& doc, const QList<LineRange>& ranges)
{
    QList<bool> removed(doc.lines().size(), false);
    for (const LineRange& range : ranges)
        markWholeBlock(doc, range, removed);
    return keptLines(doc, removed);
}

QByteArray withoutLinesOnly(const TomlLines& doc, const QList<LineRange>& ranges)
{
    // Unlike withoutLines(), blank lines next to a range stay.
    QList<bool> removed(doc.lines().size(), false);
    for (const LineRange& range : ranges)
        for (int i = range.first; i <= range.last; ++i)
            removed[i] = true;
    return keptLines(doc, removed);
}

namespace {

bool isHookTable(const TomlLines::Statement& s)
{
    // Goes by the first part of the table's name, so [[hooks]] and [[hooks.x]] both count; a plain
    // [hooks] table does not.
    return s.kind == TomlLines::Statement::Kind::ArrayOfTables && s.table.value(0) == QLatin1String("hooks");
}

}  // namespace

QStringList ownStatements(const TomlLines& doc, const LineRange& range)
{
    using Kind = TomlLines::Statement::Kind;
    QStringList own;
    bool inOwnTable = false;
    for (const TomlLines::Statement& s : doc.statements()) {
        if (s.lastLine < range.first || s.firstLine > range.last)
            continue;
        if (s.isHeader())
            inOwnTable = isHookTable(s);
        // Keys before the first hook header in the block are passed over, as are comments and
        // blank lines.
        if (!inOwnTable || (!s.isHeader() && s.kind != Kind::KeyValue))
            continue;
        QByteArray text;
        // A value over several lines becomes one entry, its lines trimmed and joined by "\n"
        // whatever break the file uses.
        for (int i = s.firstLine; i <= s.lastLine; ++i)
            text += (i > s.firstLine ? QByteArray("\n") : QByteArray()) + trimmedLine(doc, i);
        own << QString::fromUtf8(text);
    }
    return own;
}

QStringList ownLines(const TomlLines& doc, const QList<LineRange>& ranges, const QList<QByteArray>& commentPrefixes)
{
    QStringList lines;
    for (const TomlLines::Statement& s : doc.statements()) {
        const bool inside = std::any_of(ranges.cbegin(), ranges.cend(), [&s](const LineRange& range) {
            // Strict on both sides, which leaves out the markers themselves.
            return s.firstLine > range.first && s.lastLine < range.last;
        });
        if (!inside)
            continue;
        const QByteArray text = trimmedLine(doc, s.firstLine);
        const bool ownComment = s.kind == TomlLines::Statement::Kind::Comment
                                && std::any_of(commentPrefixes.cbegin(), commentPrefixes.cend(),
                                               [&text](const QByteArray& prefix) { return text.startsWith(prefix); });
        if (ownComment || isHookTable(s))
            lines << QString::fromUtf8(text);
    }
    return lines;
}

QByteArray removeOwn(const QByteArray& text, const QString& startMarker, const QString& endMarker,
                     const QStringList& ownLines)
{
    const TomlLines doc = TomlLines::parse(text);
    const QList<LineRange> ranges = find(doc, startMarker, endMarker);
    if (ranges.isEmpty())
        return text;
    QSet<QByteArray> own;
    for (const QString& line : ownLines)
        own.insert(trimmedSpaces(line.toUtf8()));
    // The markers count as our own; otherwise each block would seem to hold something foreign and
    // never go whole.
    own.insert(trimmedSpaces(startMarker.toUtf8()));
    own.insert(trimmedSpaces(endMarker.toUtf8()));

    QList<LineRange> whole;
    QList<bool> removed(doc.lines().size(), false);
    for (const LineRange& range : ranges) {
        // Marked apart first, as only the answer tells whether the block goes whole or line by
        // line.
        QList<bool> marks(doc.lines().size(), false);
        if (!markOwnLines(doc, range, own, marks)) {
            whole.append(range);
            continue;
        }
        for (int i = range.first; i <= range.last; ++i)
            removed[i] = marks[i];
    }
    // Whole blocks come last, so that the check for a blank line already taken sees the lines
    // removed from the mixed blocks.
    for (const LineRange& range : std::as_const(whole))
        markWholeBlock(doc, range, removed);
    return keptLines(doc, removed);
}

QByteArray remove(const QByteArray& text, const QString& startMarker, const QString& endMarker)
{
    const TomlLines doc = TomlLines::parse(text);
    const QList<LineRange> ranges = find(doc, startMarker, endMarker);
    // Whatever stands between the markers goes too, whoever wrote it.
    return ranges.isEmpty() ? text : withoutLines(doc, ranges);
}

QByteArray append(const QByteArray& text, const QStringList& lines)
{
    const TomlLines doc = TomlLines::parse(text);
    const QByteArray ending = doc.lineEnding();
    const QByteArray joined = lines.join(QString::fromLatin1(ending)).toUtf8();
    // An empty text, or one with only a byte order mark, gets no blank line in front: "" becomes
    // the block and a break.
    if (text.size() == doc.bomLength())
        return text + joined + ending;
    // "a\n" becomes "a\n\n", the block and a break.
    if (text.endsWith('\n') || text.endsWith('\r'))
        return text + ending + joined + ending;
    // "a" becomes "a\n\n" and the block with no final break, which is how keptLines() can tell
    // that the text had none.
    return text + ending + ending + joined;
}

}  // namespace TomlMarkedBlock
