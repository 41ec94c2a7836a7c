/*
 * Looks up each modifier's stored name, shown text, HID usage and event flag in one table. Lookups
 * by modifier index the table directly through position, while fromRawValue and fromFlags scan it.
 * The rows must therefore stay in the order of the enum and displayOrder.
 */
#include "studio/ShortcutModifier.h"

#include "foundation/LinuxWording.h"

#include <QStringList>

namespace ShortcutModifiers {

namespace {

struct Row {
    ShortcutModifier modifier;
    // Written to JSON and matched when reading, so changing one makes saved bindings that use it
    // fail to load.
    const char* raw;
    LinuxWording::Text shown;  // for the documented ⌃ Control, ⌥ Option, ⇧ Shift, ⌘ Command
    quint8 usage;
    quint32 flag;
};

// In declaration order, so a modifier's position is its row.
constexpr std::array<Row, 4> kRows{{
    {ShortcutModifier::control, "control", LinuxWording::Text::controlKey, 0xE0, 0x40000},
    {ShortcutModifier::option, "option", LinuxWording::Text::optionKey, 0xE2, 0x80000},
    {ShortcutModifier::shift, "shift", LinuxWording::Text::shiftKey, 0xE1, 0x20000},
    {ShortcutModifier::command, "command", LinuxWording::Text::commandKey, 0xE3, 0x100000},
}};

const Row& row(ShortcutModifier modifier)
{
    return kRows[std::size_t(position(modifier))];
}

}  // namespace

QString rawValue(ShortcutModifier modifier)
{
    return QString::fromLatin1(row(modifier).raw);
}

// The match is exact and case-sensitive: "control" is found, "Control" gives nothing.
std::optional<ShortcutModifier> fromRawValue(QStringView raw)
{
    for (const Row& r : kRows) {
        if (raw == QLatin1StringView(r.raw))
            return r.modifier;
    }
    return std::nullopt;
}

QString name(ShortcutModifier modifier)
{
    return LinuxWording::text(row(modifier).shown);
}

QString symbol(ShortcutModifier modifier)
{
    return LinuxWording::text(row(modifier).shown);
}

QString label(const QList<ShortcutModifier>& modifiers, const QString& key)
{
    QStringList parts;
    for (ShortcutModifier m : modifiers)
        parts << symbol(m);
    // An empty key adds no part, so no joiner trails the last modifier.
    if (!key.isEmpty())
        parts << key;
    return parts.join(LinuxWording::text(LinuxWording::Text::shortcutJoiner));
}

quint8 hidUsage(ShortcutModifier modifier)
{
    return row(modifier).usage;
}

quint32 flag(ShortcutModifier modifier)
{
    return row(modifier).flag;
}

// Scanning rows rather than bits gives display order: 0xA0000 yields option, then shift, although
// shift has the lower bit.
QList<ShortcutModifier> fromFlags(quint32 flags)
{
    QList<ShortcutModifier> modifiers;
    for (const Row& r : kRows) {
        if (flags & r.flag)
            modifiers.append(r.modifier);
    }
    return modifiers;
}

}  // namespace ShortcutModifiers
