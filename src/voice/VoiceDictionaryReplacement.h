#pragma once

#include "voice/VoiceDictionaryEntry.h"

#include <QList>
#include <QString>

// Applies the user dictionary to dictated text: the enabled entries, longest
// phrase first (length in user-perceived characters; equal lengths keep the
// dictionary's order), each replacing every occurrence of its phrase in the output
// of the ones before. Matching is case-sensitive, compares canonically equivalent
// text as equal, finds whole characters only, does not overlap and does not search
// the replacement it just put in again.
namespace VoiceDictionaryReplacement {

QString apply(const QString& text, const QList<VoiceDictionaryEntry>& dictionary);

// The number of user-perceived characters (extended grapheme clusters).
qsizetype characterCount(const QString& text);

}  // namespace VoiceDictionaryReplacement
