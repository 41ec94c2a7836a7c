/*
 * Joins two successive transcripts by testing a fixed series of relations and returning at the
 * first that holds. Both texts are trimmed and cut into lists of grapheme views, on which
 * containment, overlap and common start are compared. The views point into the trimmed strings, so
 * merge keeps those alive until it returns. When nothing ties the texts together, the newer one
 * replaces the older.
 */
#include "voice/StreamingTranscriptMerge.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace StreamingTranscriptMerge {

namespace {

using Characters = QList<QStringView>;

// Views into `text`, which must outlive them.
Characters charactersOf(const QString& text)
{
    Characters out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    // The finder gives -1 past the last boundary, so an empty text yields an empty list.
    for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        out.append(QStringView(text).mid(from, to - from));
        from = to;
    }
    return out;
}

bool equalRun(const Characters& a, qsizetype aFrom, const Characters& b, qsizetype bFrom, qsizetype count)
{
    return std::equal(a.begin() + aFrom, a.begin() + aFrom + count, b.begin() + bFrom);
}

bool startsWith(const Characters& text, const Characters& head)
{
    return head.size() <= text.size() && equalRun(text, 0, head, 0, head.size());
}

bool contains(const Characters& text, const Characters& part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end()) != text.end();
}

std::optional<QString> overlapMerge(const QString& prior, const Characters& priorChars, const QString& next,
                                    const Characters& nextChars)
{
    if (priorChars.isEmpty())
        return next;
    if (nextChars.isEmpty())
        return prior;
    // The longest overlap is tried first, so that no repeated text stays behind: "今天天气" and "天气很好"
    // match at k = 2 and give "今天天气很好".
    for (qsizetype k = std::min(priorChars.size(), nextChars.size()); k >= 1; --k) {
        if (equalRun(priorChars, priorChars.size() - k, nextChars, 0, k)) {
            // The cut is a distance in UTF-16 units from the start of next, so nextChars must be
            // views into this very string.
            const qsizetype cut = nextChars[k - 1].end() - next.constData();
            return prior + next.mid(cut);
        }
    }
    return std::nullopt;
}

qsizetype prefixLength(const Characters& a, const Characters& b)
{
    const auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return ai - a.begin();
}

bool isSentenceEnd(QStringView character)
{
    return character == u"。" || character == u"！" || character == u"？";
}

}  // namespace

bool isCJK(QStringView character)
{
    for (const char32_t scalar : character.toUcs4()) {
        if ((scalar >= 0x4E00 && scalar <= 0x9FFF) || (scalar >= 0x3400 && scalar <= 0x4DBF)
            || (scalar >= 0x3000 && scalar <= 0x303F))
            return true;
    }
    return false;
}

std::optional<QString> mergeByTailHeadOverlap(const QString& prior, const QString& next)
{
    return overlapMerge(prior, charactersOf(prior), next, charactersOf(next));
}

qsizetype commonPrefixLength(const QString& a, const QString& b)
{
    return prefixLength(charactersOf(a), charactersOf(b));
}

QString merge(const QString& priorText, const QString& nextText)
{
    const QString prior = priorText.trimmed();
    const QString next = nextText.trimmed();
    if (next.isEmpty())
        return priorText;
    if (prior.isEmpty())
        return next;
    if (next == prior)
        return priorText;
    const Characters p = charactersOf(prior);
    const Characters n = charactersOf(next);
    if (startsWith(n, p))
        return next;
    if (startsWith(p, n))
        return priorText;
    if (n.size() > p.size() && contains(n, p))
        return next;
    if (contains(p, n))
        return priorText;
    if (const std::optional<QString> joined = overlapMerge(prior, p, next, n))
        return *joined;
    // Three shared leading characters mark a revision of the same utterance: "我们明天去" and "我们明天来"
    // share four, so the newer text wins.
    if (prefixLength(p, n) >= 3)
        return next;
    // A short CJK piece is taken as a continuation: "你好" then "世界" gives "你好世界".
    if (n.size() < 7 && isCJK(p.last()) && isCJK(n.first()))
        return prior + next;
    // The full-width ！ and ？ lie outside the ranges of isCJK, so a prior text ending in one fails
    // the test above and is joined here; after 。 this also joins pieces of seven characters or
    // more.
    if (isSentenceEnd(p.last()) && isCJK(n.first()))
        return prior + next;
    return next;
}

}  // namespace StreamingTranscriptMerge
