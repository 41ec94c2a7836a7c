/*
 * Finds cluster boundaries with QTextBoundaryFinder, so a cut falls between clusters and never
 * inside one.
 */
#include "studio/UserPerceivedCharacters.h"

#include <QTextBoundaryFinder>

namespace UserPerceivedCharacters {

qsizetype count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() != -1)
        ++characters;
    return characters;
}

QString prefix(const QString& text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() != -1) {
        // position() is an offset in UTF-16 units, as left() expects: for "e", a combining accent
        // and "x", limit 1 keeps two units.
        if (++characters == limit)
            return text.left(finder.position());
    }
    return text;
}

}  // namespace UserPerceivedCharacters
