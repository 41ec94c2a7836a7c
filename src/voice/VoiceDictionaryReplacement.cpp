/*
 * Rewrites a text by running the enabled dictionary rules over it one after the other, each on the
 * result of the previous one. Text, phrases and replacements are brought to NFC first, so that
 * plain code unit search finds equivalent spellings. With no enabled rule the text comes back
 * untouched, not even normalized.
 */
#include "voice/VoiceDictionaryReplacement.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace VoiceDictionaryReplacement {

namespace {

bool atCharacterBoundary(QTextBoundaryFinder& finder, qsizetype position)
{
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// Every occurrence of `phrase` (both NFC) that starts and ends between characters.
QString replaceAll(const QString& text, const QString& phrase, const QString& replacement)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(phrase, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        if (!atCharacterBoundary(finder, at) || !atCharacterBoundary(finder, at + phrase.size())) {
            // Moves on by one unit, not by the phrase's length, so that a whole match overlapping
            // this rejected one is still found.
            from = at + 1;
            continue;
        }
        out += QStringView(text).mid(copied, at - copied);
        out += replacement;
        // For "abcabc" with "bc" to "x", copied goes to 3 and then 6, and the result is "axax".
        copied = from = at + phrase.size();
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

}  // namespace

qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString apply(const QString& text, const QList<VoiceDictionaryEntry>& dictionary)
{
    struct Rule {
        QString phrase;
        QString replacement;
        qsizetype length;
    };
    QList<Rule> rules;
    for (const VoiceDictionaryEntry& entry : dictionary) {
        if (!entry.enabled)
            continue;
        const QString phrase = entry.phrase.normalized(QString::NormalizationForm_C);
        rules.append({phrase, entry.replacement.normalized(QString::NormalizationForm_C), characterCount(phrase)});
    }
    if (rules.isEmpty())
        return text;
    // Longer phrases go first so that a shorter one cannot break them up: "北京大学" is replaced
    // before a rule for "北京" sees its first half.
    std::stable_sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) { return a.length > b.length; });

    QString result = text.normalized(QString::NormalizationForm_C);
    for (const Rule& rule : rules) {
        // An empty phrase matches without moving the search forward, so replaceAll would never
        // end.
        if (rule.phrase.isEmpty())
            continue;
        const QString replaced = replaceAll(result, rule.phrase, rule.replacement);
        // A replacement may compose with the text beside it.
        if (replaced != result)
            result = replaced.normalized(QString::NormalizationForm_C);
    }
    return result;
}

}  // namespace VoiceDictionaryReplacement
