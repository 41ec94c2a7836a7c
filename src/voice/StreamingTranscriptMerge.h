#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Merges the stream of partial results of one recording into one running
// transcript. A recogniser usually repeats the whole utterance in each partial
// result, but after a pause it may restart with only the new part, or revise
// earlier words. Lengths and comparisons are in user-perceived characters
// (extended grapheme clusters), so a joined emoji or a letter with its accents
// is never cut.
namespace StreamingTranscriptMerge {

// The transcript after `next` arrives on top of `prior`; both are trimmed first.
QString merge(const QString& prior, const QString& next);

// `prior` followed by `next` without the longest head of `next` that ends
// `prior` (one character is enough); none when no head does. An empty side
// gives the other.
std::optional<QString> mergeByTailHeadOverlap(const QString& prior, const QString& next);

// How many leading characters the two texts share.
qsizetype commonPrefixLength(const QString& a, const QString& b);

// A character with a scalar among the CJK ideographs (U+4E00 to U+9FFF,
// U+3400 to U+4DBF) or the CJK symbols and punctuation (U+3000 to U+303F).
bool isCJK(QStringView character);

}  // namespace StreamingTranscriptMerge
