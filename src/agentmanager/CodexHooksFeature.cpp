/*
 * Rewrites the text of a TOML config so that hooks reads true in its features table, tells
 * beforehand what that will change, and can take the change back. enable() looks for a features
 * header first, then for top-level settings, and appends a new table when it finds neither.
 * before() runs enable() on the same text and then repeats its search to name the case; undo()
 * needs that record together with the later text. Nothing is kept between calls: statement and
 * line indexes hold only for the parse they came from.
 */
#include "agentmanager/CodexHooksFeature.h"

#include "agentmanager/TomlMarkedBlock.h"
#include "foundation/TomlLineEditor.h"

#include <QList>
#include <QStringList>

namespace CodexHooksFeature {

namespace {

using Statement = TomlLines::Statement;

const QString kFeatures = QStringLiteral("features");

// Both spellings count as the setting, so enable() does not add hooks beside a codex_hooks.
// alreadyOn() accepts hooks alone, which is why codex_hooks = true still gets rewritten.
bool isHooksKey(const QString& key) { return key == QLatin1String("hooks") || key == QLatin1String("codex_hooks"); }

QByteArray trimmed(const QByteArray& text) { return TomlMarkedBlock::trimmedSpaces(text); }

// The hooks settings right under the header at `header`, up to the next header.
QList<int> hooksUnder(const QList<Statement>& statements, int header)
{
    QList<int> hits;
    // Only one-part keys count, so hooks.x = 1 is no hit. Hits come in file order, and
    // replaceFirstDropRest() keeps the place of the first.
    for (int j = header + 1; j < statements.size() && !statements[j].isHeader(); ++j)
        if (statements[j].kind == Statement::Kind::KeyValue && statements[j].key.size() == 1 && isHooksKey(statements[j].key.first()))
            hits << j;
    return hits;
}

// Top-level settings of features before any header: features = { ... } (the inline
// table, which ends the search), or features.x = ... dotted keys and those of hooks.
struct TopLevelFeatures {
    // Callers unpack this struct by position with structured bindings. Swapping dotted and hits
    // would still compile, as both have the same type, and would mix them up.
    int inlineTable = -1;
    QList<int> dotted;
    QList<int> hits;
};

TopLevelFeatures topLevelFeatures(const QList<Statement>& statements)
{
    TopLevelFeatures found;
    for (int i = 0; i < statements.size() && !statements[i].isHeader(); ++i) {
        const Statement& s = statements[i];
        if (s.kind != Statement::Kind::KeyValue || s.key.first() != kFeatures)
            continue;
        if (s.key.size() == 1) {
            found.inlineTable = i;
            break;
        }
        // features.hooks.x has three parts, so it lands in dotted but is no hit.
        found.dotted << i;
        if (s.key.size() == 2 && isHooksKey(s.key[1]))
            found.hits << i;
    }
    return found;
}

// Where the string opened by the quote at `quote` closes (or the end of `s`).
qsizetype stringEnd(const QByteArray& s, qsizetype quote)
{
    qsizetype pos = quote + 1;
    for (; pos < s.size() && s[pos] != s[quote]; ++pos) {
        // A backslash escapes the next byte only between double quotes; single-quoted TOML strings
        // have no escapes. In "a\"b" the scan steps over the inner quote and stops at the last
        // one.
        if (s[quote] == '"' && s[pos] == '\\')
            ++pos;
    }
    return pos;
}

// The value `true`, maybe followed by a comment.
bool readsTrue(const QByteArray& value)
{
    const QByteArray rest = trimmed(value);
    return rest == "true" || (rest.startsWith("true") && trimmed(rest.mid(4)).startsWith('#'));
}

// The text with the first statement of `hits` replaced by `line` and the others gone.
QByteArray replaceFirstDropRest(const TomlLines& doc, const QList<int>& hits, const QByteArray& line)
{
    const auto& statements = doc.statements();
    const auto& lines = doc.lines();
    // Maps each line to the hit that covers it, or -1 when the line stays, so a hit over several
    // lines is replaced or dropped whole.
    QList<int> owner(lines.size(), -1);
    for (int hit : hits) {
        for (int i = statements[hit].firstLine; i <= statements[hit].lastLine; ++i)
            owner[i] = hit;
    }
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
        if (owner[i] < 0) {
            out += lines[i].text + lines[i].ending;
        } else if (owner[i] == hits.first() && i == statements[hits.first()].lastLine) {
            const int first = statements[hits.first()].firstLine;
            out += (first == 0 ? lines[0].text.left(doc.bomLength()) : QByteArray()) + line + lines[i].ending;
        }
    }
    return out;
}

// Already on: one setting, `hooks = true` (any spacing, maybe a comment).
bool alreadyOn(const TomlLines& doc, const QList<int>& hits)
{
    // Two hits never count as on, even if both read true: enable() then merges them into one.
    if (hits.size() != 1)
        return false;
    const Statement& s = doc.statements()[hits.first()];
    return s.key.last() == QLatin1String("hooks") && s.firstLine == s.lastLine
           && readsTrue(doc.lines()[s.firstLine].text.mid(s.valueStart));
}

// Where the closing brace of the inline table opened at `open` is, or -1.
qsizetype closingBrace(const QByteArray& s, qsizetype open)
{
    // Braces and brackets share one count: { a = [1, 2] } goes 1, 2, 1, 0 and closes at the last
    // brace. Strings are skipped whole, since a brace or # inside them is plain text.
    int depth = 0;
    for (qsizetype pos = open; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == '"' || c == '\'') {
            pos = stringEnd(s, pos);
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return c == '}' ? pos : -1;
        } else if (c == '#') {
            return -1;
        }
    }
    return -1;
}

// The items of an inline table's inside, split at the commas of its own level.
QList<QByteArray> inlineItems(const QByteArray& inside)
{
    QList<QByteArray> items;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype pos = 0; pos <= inside.size(); ++pos) {
        // The step past the end acts as a comma, so the last item is taken like the others. a = 1,
        // b = [2, 3] gives two items, because the comma in the array sits at depth 1.
        const char c = pos < inside.size() ? inside[pos] : ',';
        if (pos < inside.size() && (c == '"' || c == '\'')) {
            pos = stringEnd(inside, pos);
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            const QByteArray item = trimmed(inside.mid(start, pos - start));
            if (!item.isEmpty())
                items << item;
            start = pos + 1;
        }
    }
    return items;
}

// Parses the item as a small document of its own, so its key is read by the same rules as the
// file's. A dotted key or an item without a statement gives an empty string, which isHooksKey()
// turns down.
QString inlineItemKey(const QByteArray& item)
{
    const QStringList parts = TomlLines::parse(item).statements().value(0).key;
    return parts.size() == 1 ? parts.first() : QString();
}

// Sets hooks = true between the braces, because TOML does not let later lines extend an inline
// table. What follows the closing brace, such as a comment, is kept.
Result enableInInlineTable(const TomlLines& doc, int index)
{
    const Statement& s = doc.statements()[index];
    if (s.firstLine != s.lastLine)
        return {std::nullopt, QStringLiteral("features 内联表跨越多行，无法安全改写")};
    const QByteArray& line = doc.lines()[s.firstLine].text;
    qsizetype open = s.valueStart;
    while (open < line.size() && TomlLines::isSpace(line[open]))
        ++open;
    const qsizetype close = open < line.size() && line[open] == '{' ? closingBrace(line, open) : -1;
    if (close < 0)
        return {std::nullopt, QStringLiteral("顶层的 features 不是表")};

    QList<QByteArray> items = inlineItems(line.mid(open + 1, close - open - 1));
    QList<int> hits;
    for (int i = 0; i < items.size(); ++i) {
        if (isHooksKey(inlineItemKey(items[i])))
            hits << i;
    }
    // The first = in the item is the separator, as the key before it is already known to be hooks.
    if (hits.size() == 1 && inlineItemKey(items[hits.first()]) == QLatin1String("hooks")
        && readsTrue(items[hits.first()].mid(items[hits.first()].indexOf('=') + 1)))
        return {doc.text(), {}};
    if (hits.isEmpty()) {
        items << "hooks = true";
    } else {
        items[hits.first()] = "hooks = true";
        // Goes from the back so that the remaining indexes stay right, and stops short of the
        // first hit, which was just rewritten. With hits 0 and 2, item 0 is replaced and item 2
        // removed.
        for (auto it = hits.crbegin(); it != hits.crend() - 1; ++it)
            items.removeAt(*it);
    }
    const QByteArray rewritten = line.left(open) + "{ " + items.join(", ") + " }" + line.mid(close + 1);
    TomlLineEditor editor(doc.text());
    editor.replaceStatement(index, rewritten.mid(s.firstLine == 0 ? doc.bomLength() : 0));
    return {editor.text(), {}};
}

}  // namespace

Result enable(const QByteArray& text)
{
    const TomlLines doc = TomlLines::parse(text);
    // An edit by lines makes no sense here: a line added at the end would become part of the open
    // value.
    if (doc.endsInsideValue())
        return {std::nullopt, QStringLiteral("文件在未闭合的多行字符串或数组中结束，不是有效的 TOML")};
    const auto& statements = doc.statements();

    // A [features] header.
    for (int i = 0; i < statements.size(); ++i) {
        const Statement& header = statements[i];
        if (!header.isHeader() || header.table != QStringList{kFeatures})
            continue;
        if (header.kind == Statement::Kind::ArrayOfTables)
            return {std::nullopt, QStringLiteral("features 被定义为表数组")};
        const QList<int> hits = hooksUnder(statements, i);
        // Returning the same text is also a signal: before() compares the two and reads equality
        // as Kind::on.
        if (alreadyOn(doc, hits))
            return {text, {}};
        if (!hits.isEmpty())
            return {replaceFirstDropRest(doc, hits, "hooks = true"), {}};
        TomlLineEditor editor(text);
        // Directly below the header the key belongs to this table, whatever header comes next.
        editor.insertLine(header.lastLine + 1, "hooks = true");
        return {editor.text(), {}};
    }

    // Top-level settings: features = { ... }, or features.x = ... dotted keys.
    const auto [inlineTable, dotted, hits] = topLevelFeatures(statements);
    if (inlineTable >= 0)
        return enableInInlineTable(doc, inlineTable);
    if (alreadyOn(doc, hits))
        return {text, {}};
    if (!hits.isEmpty())
        return {replaceFirstDropRest(doc, hits, "features.hooks = true"), {}};
    if (!dotted.isEmpty()) {
        TomlLineEditor editor(text);
        // The line must stay above the first header, or the dotted key would belong to that
        // header's table. The dotted settings found are all above it, so the place after the last
        // one is too.
        editor.insertLine(statements[dotted.last()].lastLine + 1, "features.hooks = true");
        return {editor.text(), {}};
    }

    return {TomlMarkedBlock::append(text, {QStringLiteral("[features]"), QStringLiteral("hooks = true")}), {}};
}

}  // namespace CodexHooksFeature

namespace CodexHooksFeature {

namespace {

// The first [features] table header, or -1.
int featuresHeader(const TomlLines& doc)
{
    const auto& statements = doc.statements();
    for (int i = 0; i < statements.size(); ++i)
        if (statements[i].isHeader() && statements[i].table == QStringList{kFeatures})
            return i;
    return -1;
}

Before replacedLine(const TomlLines& doc, int index)
{
    const Statement& s = doc.statements()[index];
    // Before::line holds a single line, so a setting over several lines is reported as unknown.
    if (s.firstLine != s.lastLine)
        return {};
    return {Before::Kind::replaced, doc.lines()[s.firstLine].text.mid(s.firstLine == 0 ? doc.bomLength() : 0)};
}

// A one-line setting that reads true.
bool singleTrue(const TomlLines& doc, const Statement& s)
{
    return s.kind == Statement::Kind::KeyValue && s.firstLine == s.lastLine
           && readsTrue(doc.lines()[s.firstLine].text.mid(s.valueStart));
}

// The statement enable() leaves holding hooks = true, or -1: the key of the
// [features] table, the dotted top-level key, or the top-level inline table.
int enabledSetting(const TomlLines& doc)
{
    const auto& statements = doc.statements();
    // A header settles the search, as in enable(): top-level settings are not looked at when there
    // is one.
    if (const int header = featuresHeader(doc); header >= 0) {
        for (int j = header + 1; j < statements.size() && !statements[j].isHeader(); ++j)
            if (statements[j].key == QStringList{QStringLiteral("hooks")} && singleTrue(doc, statements[j]))
                return j;
        return -1;
    }
    for (int i = 0; i < statements.size() && !statements[i].isHeader(); ++i) {
        const Statement& s = statements[i];
        if (s.kind != Statement::Kind::KeyValue || s.key.first() != kFeatures)
            continue;
        if (s.key == QStringList{kFeatures, QStringLiteral("hooks")} && singleTrue(doc, s))
            return i;
        if (s.key.size() == 1 && s.firstLine == s.lastLine) {
            const QByteArray& line = doc.lines()[s.firstLine].text;
            const qsizetype open = line.indexOf('{', s.valueStart);
            const qsizetype close = open < 0 ? -1 : closingBrace(line, open);
            for (const QByteArray& item : close < 0 ? QList<QByteArray>() : inlineItems(line.mid(open + 1, close - open - 1)))
                if (inlineItemKey(item) == QLatin1String("hooks") && readsTrue(item.mid(item.indexOf('=') + 1)))
                    return i;
        }
    }
    return -1;
}

}  // namespace

Before before(const QByteArray& text)
{
    // The trial run settles two cases at once: a refusal means unknown, an unchanged text means
    // on. It also rules out an array of tables and an inline table over several lines for the
    // steps below.
    const Result enabled = enable(text);
    if (!enabled.text)
        return {};
    if (*enabled.text == text)
        return {Before::Kind::on, {}};
    const TomlLines doc = TomlLines::parse(text);
    const auto& statements = doc.statements();
    if (const int header = featuresHeader(doc); header >= 0) {
        const QList<int> hits = hooksUnder(statements, header);
        // With two or more hits enable() drops lines that one stored line could not bring back, so
        // the result is unknown.
        return hits.isEmpty() ? Before{Before::Kind::noKey, {}} : hits.size() == 1 ? replacedLine(doc, hits.first()) : Before{};
    }
    const auto [inlineTable, dotted, hits] = topLevelFeatures(statements);
    // An inline table has its whole line stored even when hooks was only added to it, so noKey
    // does not stand for an inline table.
    if (inlineTable >= 0)
        return replacedLine(doc, inlineTable);
    if (!hits.isEmpty())
        return hits.size() == 1 ? replacedLine(doc, hits.first()) : Before{};
    return {dotted.isEmpty() ? Before::Kind::noTable : Before::Kind::noKey, {}};
}

std::optional<QByteArray> undo(const QByteArray& text, const Before& before)
{
    if (before.kind == Before::Kind::unknown || before.kind == Before::Kind::on)
        return std::nullopt;
    const TomlLines doc = TomlLines::parse(text);
    const int setting = enabledSetting(doc);
    if (setting < 0)
        return std::nullopt;
    const Statement& s = doc.statements()[setting];
    if (before.kind == Before::Kind::replaced) {
        TomlLineEditor editor(text);
        // Puts the whole stored line back, so the other items of an inline table return to their
        // stored state too.
        editor.replaceStatement(setting, before.line);
        return editor.text();
    }
    if (s.key.size() == 1 && s.key.first() == kFeatures)
        return std::nullopt;  // an inline table never gets the setting added alone
    if (before.kind == Before::Kind::noTable) {
        // The table goes with it when it holds nothing else; comment lines after the
        // setting belong to what follows.
        const int header = featuresHeader(doc);
        const auto& statements = doc.statements();
        bool alone = header >= 0;
        int last = setting;
        for (int j = header + 1; alone && j < statements.size() && !statements[j].isHeader(); ++j) {
            const Statement::Kind kind = statements[j].kind;
            alone = j == setting || kind == Statement::Kind::Blank || (j > setting && kind == Statement::Kind::Comment);
            if (j <= setting && kind != Statement::Kind::Blank)
                last = j;
        }
        if (alone)
            return TomlMarkedBlock::withoutLines(doc, {{statements[header].firstLine, statements[last].lastLine}});
    }
    return TomlMarkedBlock::withoutLinesOnly(doc, {{s.firstLine, s.lastLine}});
}

}  // namespace CodexHooksFeature
