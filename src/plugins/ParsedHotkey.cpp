/*
 * Turns hotkey text into a key code and modifier bits: the text is split at "+", known modifier
 * words are gathered into flags, and the remaining word is looked up as a key. "cmd+shift+k" gives
 * code 40 with the command and shift flags.
 */
#include "plugins/ParsedHotkey.h"

#include "platform/GlobalKeyEvent.h"

#include <QHash>

namespace {

quint32 modifierFor(const QString& word)
{
    static const QHash<QString, quint32> words{
        {QStringLiteral("cmd"), GlobalKeyEvent::command},  {QStringLiteral("command"), GlobalKeyEvent::command},
        {QStringLiteral("meta"), GlobalKeyEvent::command}, {QStringLiteral("ctrl"), GlobalKeyEvent::control},
        {QStringLiteral("control"), GlobalKeyEvent::control}, {QStringLiteral("alt"), GlobalKeyEvent::option},
        {QStringLiteral("option"), GlobalKeyEvent::option}, {QStringLiteral("shift"), GlobalKeyEvent::shift},
    };
    // Zero means "not a modifier", which parse() takes as the sign that the word names a key.
    return words.value(word, 0);
}

}  // namespace

std::optional<quint16> ParsedHotkey::keyCodeFor(const QString& key)
{
    static const QHash<QString, quint16> keys = [] {
        // The name of code i at position i; codes without a name hold \0.
        const char* const names = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\0lj'k;\\,/nm.";
        QHash<QString, quint16> table;
        // The 48 codes match the 48 characters of the string, the two \0 included; "a" at position
        // 0 gets code 0 and "." at position 47 gets code 47.
        for (quint16 code = 0; code < 48; ++code) {
            if (names[code])
                table.insert(QString(QLatin1Char(names[code])), code);
        }
        // Its code lies beyond the end of the string.
        table.insert(QStringLiteral("`"), 50);
        return table;
    }();
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<ParsedHotkey> ParsedHotkey::parse(const QString& text)
{
    // Empty parts vanish, so "+" itself cannot be named as a key: "cmd++" leaves just "cmd" and
    // fails for want of a key.
    const QStringList pieces = text.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    quint32 modifiers = 0;
    std::optional<QString> key;
    for (const QString& piece : pieces) {
        const QString word = piece.trimmed().toLower();
        if (const quint32 flag = modifierFor(word))
            modifiers |= flag;
        else
            key = word;  // the last key named wins
    }
    if (!key)
        return std::nullopt;
    const std::optional<quint16> code = keyCodeFor(*key);
    if (!code)
        return std::nullopt;
    return ParsedHotkey{text, *code, modifiers};
}
