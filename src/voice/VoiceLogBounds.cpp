/*
 * Shortens log text to a bound counted in UTF-16 units; the note appended to a cut text comes on
 * top of the bound and gives the full length.
 */
#include "voice/VoiceLogBounds.h"

namespace {

QString cutAt(const QString& text, qsizetype characters)
{
    if (text.size() <= characters)
        return text;
    // A surrogate pair stays whole.
    qsizetype end = characters;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QStringLiteral("…（共 %1 字）").arg(text.size());
}

}  // namespace

QString VoiceLogBounds::message(const QString& message) { return cutAt(message, kMessageCharacters); }

QString VoiceLogBounds::excerpt(const QString& text) { return cutAt(text, kExcerptCharacters); }
