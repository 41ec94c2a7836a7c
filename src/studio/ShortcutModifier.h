#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// A modifier key held with a shortcut's main key.
enum class ShortcutModifier { control, option, shift, command };

namespace ShortcutModifiers {

// The order of modifiers in labels and in the bytes sent (also the declaration order).
inline constexpr std::array<ShortcutModifier, 4> displayOrder{
    ShortcutModifier::control, ShortcutModifier::option, ShortcutModifier::shift, ShortcutModifier::command};

// Position in displayOrder.
constexpr int position(ShortcutModifier modifier) { return static_cast<int>(modifier); }

// The case name, which is also the JSON form ("control").
QString rawValue(ShortcutModifier modifier);
std::optional<ShortcutModifier> fromRawValue(QStringView raw);

// The key's name, as a tooltip says it: the Linux one ("Ctrl", "Alt", "Shift",
// "Super" for the documented Control, Option, Shift, Command).
QString name(ShortcutModifier modifier);

// What a button or label shows for the modifier: the same words in place of the
// documented ⌃ ⌥ ⇧ ⌘.
QString symbol(ShortcutModifier modifier);

// A shortcut as the user reads it: the modifiers in the order given, then the key
// (none when empty), joined by "+": "Ctrl+Shift+K".
QString label(const QList<ShortcutModifier>& modifiers, const QString& key);

// The left-hand modifier usage sent for it (control E0, option E2, shift E1, command E3).
quint8 hidUsage(ShortcutModifier modifier);

// The bit of the modifier in a key event's flags (control 0x40000, option 0x80000,
// shift 0x20000, command 0x100000).
quint32 flag(ShortcutModifier modifier);
// The modifiers whose bits are set, in display order; every other bit is ignored.
QList<ShortcutModifier> fromFlags(quint32 flags);

}  // namespace ShortcutModifiers
