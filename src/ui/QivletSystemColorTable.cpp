#include "ui/QivletSystemColorTable.h"

#include <QHash>

#include <array>

namespace {

struct Entry {
    const char* name;
    QRgb light;  // 0xAARRGGBB
    QRgb dark;
};

// clang-format off
constexpr std::array kEntries{
    // Backgrounds.
    Entry{"windowBackground",          0xFFECECEC, 0xFF323232},
    Entry{"underPageBackground",       0xFFE3E3E3, 0xFF282828},
    Entry{"controlBackground",         0xFFFFFFFF, 0xFF1E1E1E},
    Entry{"textBackground",            0xFFFFFFFF, 0xFF1E1E1E},
    Entry{"control",                   0xFFFFFFFF, 0x40FFFFFF},
    Entry{"selectedContentBackground", 0xFF0064E1, 0xFF0058D0},
    Entry{"unemphasizedSelectedContentBackground", 0xFFDCDCDC, 0xFF464646},
    Entry{"grid",                      0xFFE6E6E6, 0xFF1A1A1A},
    Entry{"shadow",                    0xFF000000, 0xFF000000},
    // Foreground: the label levels (primary, secondary, tertiary, quaternary).
    Entry{"primary",                   0xFF000000, 0xFFFFFFFF},
    Entry{"label",                     0xD9000000, 0xD9FFFFFF},
    Entry{"secondaryLabel",            0x80000000, 0x8CFFFFFF},
    Entry{"tertiaryLabel",             0x42000000, 0x40FFFFFF},
    Entry{"quaternaryLabel",           0x1A000000, 0x1AFFFFFF},
    Entry{"secondary",                 0x80000000, 0x8CFFFFFF},
    Entry{"text",                      0xFF000000, 0xFFFFFFFF},
    Entry{"placeholderText",           0x40000000, 0x40FFFFFF},
    Entry{"selectedText",              0xFFFFFFFF, 0xFFFFFFFF},
    Entry{"link",                      0xFF0068DA, 0xFF419CFF},
    Entry{"separator",                 0x1A000000, 0x1AFFFFFF},
    // The accent: the desktop offers no accent choice, so it is our blue.
    Entry{"accent",                    0xFF007AFF, 0xFF0A84FF},
    // Standard named colours.
    Entry{"blue",                      0xFF007AFF, 0xFF0A84FF},
    Entry{"green",                     0xFF34C759, 0xFF30D158},
    Entry{"orange",                    0xFFFF9500, 0xFFFF9F0A},
    Entry{"red",                       0xFFFF3B30, 0xFFFF453A},
    Entry{"yellow",                    0xFFFFCC00, 0xFFFFD60A},
    Entry{"pink",                      0xFFFF2D55, 0xFFFF375F},
    Entry{"purple",                    0xFFAF52DE, 0xFFBF5AF2},
    Entry{"teal",                      0xFF30B0C7, 0xFF40C8E0},
    Entry{"indigo",                    0xFF5856D6, 0xFF5E5CE6},
    Entry{"mint",                      0xFF00C7BE, 0xFF63E6E2},
    Entry{"cyan",                      0xFF32ADE6, 0xFF64D2FF},
    Entry{"brown",                     0xFFA2845E, 0xFFAC8E68},
    Entry{"gray",                      0xFF8E8E93, 0xFF8E8E93},
    Entry{"white",                     0xFFFFFFFF, 0xFFFFFFFF},
    Entry{"black",                     0xFF000000, 0xFF000000},
    Entry{"clear",                     0x00000000, 0x00000000},
};
// clang-format on

// Spellings of the same colours that the system's own names use.
constexpr std::array<std::pair<const char*, const char*>, 15> kAliases{{
    {"systemBlue", "blue"},     {"systemGreen", "green"},   {"systemOrange", "orange"}, {"systemRed", "red"},
    {"systemYellow", "yellow"}, {"systemPink", "pink"},     {"systemPurple", "purple"}, {"systemTeal", "teal"},
    {"systemIndigo", "indigo"}, {"systemMint", "mint"},     {"systemCyan", "cyan"},     {"systemBrown", "brown"},
    {"systemGray", "gray"},     {"grey", "gray"},           {"controlAccent", "accent"},
}};

const QHash<QString, QivletDynamicColor>& byName()
{
    static const QHash<QString, QivletDynamicColor> table = [] {
        QHash<QString, QivletDynamicColor> t;
        for (const Entry& e : kEntries) {
            const QString name = QString::fromLatin1(e.name);
            t.insert(name, QivletDynamicColor(name, QColor::fromRgba(e.light), QColor::fromRgba(e.dark)));
        }
        for (const auto& [alias, name] : kAliases)
            t.insert(QString::fromLatin1(alias), t.value(QString::fromLatin1(name)));
        return t;
    }();
    return table;
}

}  // namespace

namespace QivletSystemColorTable {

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
    for (const Entry& e : kEntries)
        list << QString::fromLatin1(e.name);
    return list;
}

}  // namespace QivletSystemColorTable
