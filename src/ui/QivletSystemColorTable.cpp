/*
 * Holds the system colours as constant ARGB pairs and serves them by name. The first lookup builds
 * a hash from the main table and then adds the aliases, which copy entries already in it; later
 * lookups only read that hash. find() goes through the hash and so knows both kinds of name, while
 * names() walks the main table.
 */
#include "ui/QivletSystemColorTable.h"

#include <QHash>

#include <array>

namespace {

struct ColorEntry {
    const char* name;
    // The alpha byte comes first and is not premultiplied: 0x80000000 is black at 128/255, about
    // half opaque.
    QRgb light;  // 0xAARRGGBB
    QRgb dark;
};

// clang-format off
constexpr std::array kColors{
    // Backgrounds.
    ColorEntry{"windowBackground",          0xFFECECEC, 0xFF323232},
    ColorEntry{"underPageBackground",       0xFFE3E3E3, 0xFF282828},
    ColorEntry{"controlBackground",         0xFFFFFFFF, 0xFF1E1E1E},
    ColorEntry{"textBackground",            0xFFFFFFFF, 0xFF1E1E1E},
    ColorEntry{"control",                   0xFFFFFFFF, 0x40FFFFFF},
    ColorEntry{"selectedContentBackground", 0xFF0064E1, 0xFF0058D0},
    ColorEntry{"unemphasizedSelectedContentBackground", 0xFFDCDCDC, 0xFF464646},
    ColorEntry{"grid",                      0xFFE6E6E6, 0xFF1A1A1A},
    ColorEntry{"shadow",                    0xFF000000, 0xFF000000},
    // Foreground: the label levels (primary, secondary, tertiary, quaternary).
    ColorEntry{"primary",                   0xFF000000, 0xFFFFFFFF},
    ColorEntry{"label",                     0xD9000000, 0xD9FFFFFF},
    ColorEntry{"secondaryLabel",            0x80000000, 0x8CFFFFFF},
    ColorEntry{"tertiaryLabel",             0x42000000, 0x40FFFFFF},
    ColorEntry{"quaternaryLabel",           0x1A000000, 0x1AFFFFFF},
    ColorEntry{"secondary",                 0x80000000, 0x8CFFFFFF},
    ColorEntry{"text",                      0xFF000000, 0xFFFFFFFF},
    ColorEntry{"placeholderText",           0x40000000, 0x40FFFFFF},
    ColorEntry{"selectedText",              0xFFFFFFFF, 0xFFFFFFFF},
    ColorEntry{"link",                      0xFF0068DA, 0xFF419CFF},
    ColorEntry{"separator",                 0x1A000000, 0x1AFFFFFF},
    // The accent: the desktop offers no accent choice, so it is our blue.
    ColorEntry{"accent",                    0xFF007AFF, 0xFF0A84FF},
    // Standard named colours.
    ColorEntry{"blue",                      0xFF007AFF, 0xFF0A84FF},
    ColorEntry{"green",                     0xFF34C759, 0xFF30D158},
    ColorEntry{"orange",                    0xFFFF9500, 0xFFFF9F0A},
    ColorEntry{"red",                       0xFFFF3B30, 0xFFFF453A},
    ColorEntry{"yellow",                    0xFFFFCC00, 0xFFFFD60A},
    ColorEntry{"pink",                      0xFFFF2D55, 0xFFFF375F},
    ColorEntry{"purple",                    0xFFAF52DE, 0xFFBF5AF2},
    ColorEntry{"teal",                      0xFF30B0C7, 0xFF40C8E0},
    ColorEntry{"indigo",                    0xFF5856D6, 0xFF5E5CE6},
    ColorEntry{"mint",                      0xFF00C7BE, 0xFF63E6E2},
    ColorEntry{"cyan",                      0xFF32ADE6, 0xFF64D2FF},
    ColorEntry{"brown",                     0xFFA2845E, 0xFFAC8E68},
    ColorEntry{"gray",                      0xFF8E8E93, 0xFF8E8E93},
    ColorEntry{"white",                     0xFFFFFFFF, 0xFFFFFFFF},
    ColorEntry{"black",                     0xFF000000, 0xFF000000},
    ColorEntry{"clear",                     0x00000000, 0x00000000},
};
// clang-format on

// Spellings of the same colours that the system's own names use.
constexpr std::array<std::pair<const char*, const char*>, 15> kAliases{{
    {"systemBlue", "blue"},     {"systemGreen", "green"},   {"systemOrange", "orange"}, {"systemRed", "red"},
    {"systemYellow", "yellow"}, {"systemPink", "pink"},     {"systemPurple", "purple"}, {"systemTeal", "teal"},
    {"systemIndigo", "indigo"}, {"systemMint", "mint"},     {"systemCyan", "cyan"},     {"systemBrown", "brown"},
    {"systemGray", "gray"},     {"grey", "gray"},           {"controlAccent", "accent"},
}};

// Built on the first call under thread-safe static initialisation and constant afterwards, so the
// returned reference stays valid and can be read from several threads.
const QHash<QString, QivletDynamicColor>& byName()
{
    static const QHash<QString, QivletDynamicColor> table = [] {
        QHash<QString, QivletDynamicColor> t;
        for (const ColorEntry& e : kColors) {
            const QString name = QString::fromLatin1(e.name);
            // fromRgba keeps the alpha byte. fromRgb would ignore it and turn the light separator,
            // 0x1A000000, into solid black.
            t.insert(name, QivletDynamicColor(name, QColor::fromRgba(e.light), QColor::fromRgba(e.dark)));
        }
        // Must run after the loop above, since value() gives an invalid colour for a name not
        // inserted yet. The copy keeps the name of its target: looking up "systemBlue" returns a
        // colour whose name() is "blue".
        for (const auto& [alias, name] : kAliases)
            t.insert(QString::fromLatin1(alias), t.value(QString::fromLatin1(name)));
        return t;
    }();
    return table;
}

}  // namespace

namespace QivletSystemColorTable {

// The match is exact and case-sensitive, so "Blue" finds nothing. A hit is returned as a copy,
// which the caller may keep or change without touching the table.
std::optional<QivletDynamicColor> find(const QString& name)
{
    const auto& table = byName();
    const auto it = table.constFind(name);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QStringList names()
{
    QStringList list;
    // Reads the array because a QHash has no dependable order. Aliases exist only in the hash:
    // "grey" can be found but is not listed here, "gray" is.
    for (const ColorEntry& e : kColors)
        list << QString::fromLatin1(e.name);
    return list;
}

}  // namespace QivletSystemColorTable
