/*
 * Masks the values of secret-looking keys in parsed JSON and in raw TOML text. JSON is rebuilt by
 * recursion over its values. TOML is scanned in one pass without a full parser: maskToml() tries
 * parseKey() wherever a key can start, writes the mask in place of a secret value and lets
 * skipValue() find where that value ends. Everything else is copied through unchanged, and strings
 * and comments are copied whole so that signs inside them do not steer the scan.
 */
#include "agentmanager/DiagnosticsSecretMask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace DiagnosticsSecretMask {

namespace {

bool isBareKeyChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

void skipBlanks(const QString& text, qsizetype& i)
{
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
}

// From an opening quote: the index after the closing one. A single-line string ends
// at the line's end when it is not closed.
qsizetype skipString(const QString& text, qsizetype i)
{
    // Only double-quoted strings have escapes; in single-quoted ones a backslash is plain text.
    // For "a\"b" from index 0, the escape is jumped as a pair and the answer is 6.
    const QChar quote = text.at(i);
    const bool basic = quote == u'"';
    const QString triple(3, quote);
    if (text.mid(i, 3) == triple) {
        qsizetype at = i + 3;
        while (at < text.size()) {
            if (basic && text.at(at) == u'\\') {
                at += 2;
                continue;
            }
            if (text.mid(at, 3) == triple) {
                // Up to two quotes right before the closing ones belong to the text.
                qsizetype run = 3;
                // With five quotes in a row the last three close the string, so all five are
                // passed. Stopping after three would leave two that look like a new string.
                while (run < 5 && at + run < text.size() && text.at(at + run) == quote)
                    ++run;
                return at + run;
            }
            ++at;
        }
        return text.size();
    }
    qsizetype at = i + 1;
    while (at < text.size() && text.at(at) != u'\n') {
        if (basic && text.at(at) == u'\\') {
            at += 2;
            continue;
        }
        if (text.at(at) == quote)
            return at + 1;
        ++at;
    }
    // An escape at the very end of the text can carry the index one past it.
    return qMin(at, text.size());
}

// From an opening bracket or brace: the index after its match, strings and comments skipped.
qsizetype skipNested(const QString& text, qsizetype i)
{
    // One depth serves both kinds of bracket. In [1, {a = "]"}] it goes 1, 2, 1, 0, as the bracket
    // inside the string is skipped; an unclosed value runs to the end of the text.
    int depth = 0;
    qsizetype at = i;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == u'"' || c == u'\'') {
            at = skipString(text, at);
            continue;
        }
        if (c == u'#') {
            while (at < text.size() && text.at(at) != u'\n')
                ++at;
            continue;
        }
        if (c == u'[' || c == u'{')
            ++depth;
        else if ((c == u']' || c == u'}') && --depth == 0)
            return at + 1;
        ++at;
    }
    return text.size();
}

// The value that starts at i: where it ends.
qsizetype skipValue(const QString& text, qsizetype i)
{
    if (i >= text.size())
        return i;
    const QChar c = text.at(i);
    if (c == u'"' || c == u'\'')
        return skipString(text, i);
    if (c == u'[' || c == u'{')
        return skipNested(text, i);
    // A bare value ends after its last character that is not blank, so the blanks before a comment
    // are kept: "12  # note" ends at 2.
    qsizetype end = i;
    qsizetype at = i;
    while (at < text.size()) {
        const QChar d = text.at(at);
        if (d == u',' || d == u'}' || d == u'#' || d == u'\n' || d == u'\r')
            break;
        ++at;
        if (d != u' ' && d != u'\t')
            end = at;
    }
    return end;
}

// A dotted key followed by "=" at i: the index after the "=", and the key's last part.
bool parseKey(const QString& text, qsizetype i, qsizetype& afterEquals, QString& lastPart)
{
    qsizetype at = i;
    for (;;) {
        if (at >= text.size())
            return false;
        const QChar c = text.at(at);
        if (c == u'"' || c == u'\'') {
            const qsizetype end = skipString(text, at);
            // Refuses a string left open at the line's end and a triple-quoted one, which cannot
            // be a key.
            if (end - at < 2 || text.at(end - 1) != c || text.mid(at, 3) == QString(3, c))
                return false;
            lastPart = text.mid(at + 1, end - at - 2);
            at = end;
        } else if (isBareKeyChar(c)) {
            const qsizetype start = at;
            while (at < text.size() && isBareKeyChar(text.at(at)))
                ++at;
            // Each part overwrites the one before, so for auth.token = 1 the caller judges
            // "token".
            lastPart = text.mid(start, at - start);
        } else {
            return false;
        }
        skipBlanks(text, at);
        if (at < text.size() && text.at(at) == u'.') {
            ++at;
            skipBlanks(text, at);
            continue;
        }
        if (at < text.size() && text.at(at) == u'=') {
            afterEquals = at + 1;
            return true;
        }
        return false;
    }
}

}  // namespace

// The pattern matches anywhere in the name, so "maxTokens" counts as secret too.
bool isSecretKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("api[_-]?key|token|secret|password|authorization"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(key).hasMatch();
}

QJsonValue maskJson(const QJsonValue& value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(maskJson(element));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // Works on a copy, so the caller's value is unchanged. A secret key loses its whole value,
        // objects and arrays included: {"tokens": {"a": 1}} becomes {"tokens": "••••"}.
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QJsonValue(QString::fromUtf16(kMask)) : maskJson(it.value());
        return object;
    }
    return value;
}

QString maskToml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    int inlineDepth = 0;
    bool keyContext = true;  // at a line's start, or after "{" or "," of an inline table
    while (i < text.size()) {
        if (keyContext) {
            // Cleared before the attempt, so that when no key is found the next pass copies at
            // least one character and the loop moves on.
            keyContext = false;
            const qsizetype start = i;
            skipBlanks(text, i);
            out += text.mid(start, i - start);
            qsizetype afterEquals = 0;
            QString key;
            if (parseKey(text, i, afterEquals, key)) {
                qsizetype valueStart = afterEquals;
                skipBlanks(text, valueStart);
                out += text.mid(i, valueStart - i);
                i = valueStart;
                // For any other key the scan goes on at its value, so an inline table there is
                // entered and its own keys are judged.
                if (isSecretKey(key)) {
                    out += QLatin1Char('"') + QString::fromUtf16(kMask) + QLatin1Char('"');
                    // The whole value is skipped, braces included, so inlineDepth needs no change.
                    i = skipValue(text, i);
                }
            }
            continue;
        }
        const QChar c = text.at(i);
        qsizetype next = i + 1;
        if (c == u'"' || c == u'\'') {
            next = skipString(text, i);
        } else if (c == u'#') {
            while (next < text.size() && text.at(next) != u'\n')
                ++next;
        } else if (c == u'\n') {
            // Within an inline table a line break alone does not start a key; "{" and "," do.
            keyContext = inlineDepth == 0;
        } else if (c == u'{') {
            ++inlineDepth;
            keyContext = true;
        } else if (c == u'}') {
            // Held at zero, so that a stray "}" does not upset the test for line starts.
            inlineDepth = qMax(0, inlineDepth - 1);
        } else if (c == u',' && inlineDepth > 0) {
            // At depth zero a comma belongs to an array, where no key follows.
            keyContext = true;
        }
        out += text.mid(i, next - i);
        i = next;
    }
    return out;
}

}  // namespace DiagnosticsSecretMask
