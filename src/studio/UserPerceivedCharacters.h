#pragma once

#include <QString>

// Texts measured the way a user counts them: one character per extended grapheme
// cluster (an emoji with its joiners, a letter with its combining marks).
namespace UserPerceivedCharacters {

qsizetype count(const QString& text);
// The first `limit` characters of `text`, unchanged otherwise (nothing trimmed).
QString prefix(const QString& text, qsizetype limit);

}  // namespace UserPerceivedCharacters
