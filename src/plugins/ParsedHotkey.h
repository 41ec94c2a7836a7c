#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A hotkey as plug-ins write it: modifier words and one key joined by "+", such as
// "cmd+shift+k". Case and blanks around the parts do not matter.
struct ParsedHotkey {
    QString display;  // the text exactly as given
    quint16 keyCode = 0;
    quint32 modifiers = 0;

    bool operator==(const ParsedHotkey&) const = default;

    // Nothing when the text names no key, or a key without a code.
    static std::optional<ParsedHotkey> parse(const QString& text);
    // The modifiers a key-down must hold exactly; the others (Caps Lock, Fn) do not count.
    static constexpr quint32 matchedModifiers = 0x1E0000;

    bool matches(quint16 pressedKey, quint32 pressedModifiers) const
    {
        return pressedKey == keyCode && ((pressedModifiers ^ modifiers) & matchedModifiers) == 0;
    }

private:
    static std::optional<quint16> keyCodeFor(const QString& key);
};
