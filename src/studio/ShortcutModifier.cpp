#include "studio/ShortcutModifier.h"

namespace ShortcutModifiers {

namespace {

struct Row {
    ShortcutModifier modifier;
    const char* raw;
    const char* symbol;  // UTF-8
    const char* name;
    quint8 usage;
    quint32 flag;
};

// In declaration order, so a modifier's position is its row.
constexpr std::array<Row, 4> kRows{{
    {ShortcutModifier::control, "control", "⌃", "Control", 0xE0, 0x40000},
    {ShortcutModifier::option, "option", "⌥", "Option", 0xE2, 0x80000},
    {ShortcutModifier::shift, "shift", "⇧", "Shift", 0xE1, 0x20000},
    {ShortcutModifier::command, "command", "⌘", "Command", 0xE3, 0x100000},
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
    return QString::fromLatin1(row(modifier).name);
}

QString symbol(ShortcutModifier modifier)
{
    return QString::fromUtf8(row(modifier).symbol);
}

quint8 hidUsage(ShortcutModifier modifier)
{
    return row(modifier).usage;
}

quint32 flag(ShortcutModifier modifier)
{
    return row(modifier).flag;
}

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
