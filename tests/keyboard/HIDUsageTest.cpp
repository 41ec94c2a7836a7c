/*
 * Checks the table of keys a user can choose and the two translations into its usage codes, one
 * from Mac key codes and one from X11 key codes. Spot checks pin single entries, while loops over
 * whole code ranges prove that nothing is missing or doubled. The X11 translation has to match the
 * option table exactly; the Mac one may give usages outside it.
 */
#include "keyboard/HIDUsage.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

TEST(HIDUsage, OptionTable)
{
    const auto& options = HIDUsage::allOptions;
    ASSERT_EQ(options.size(), 107u);
    // Sets drop duplicates, so a size of 107 for both proves that no code and no name occurs
    // twice.
    QSet<quint8> codes;
    QSet<QString> names;
    for (const auto& option : options) {
        codes.insert(option.code);
        // The length is passed along because the name is a view, which need not end in a zero
        // byte.
        names.insert(QString::fromUtf8(option.name.data(), qsizetype(option.name.size())));
    }
    EXPECT_EQ(codes.size(), 107);
    EXPECT_EQ(names.size(), 107);

    // The index is checked too, so moving an entry within the table fails here even if its name
    // and code stay paired.
    struct Spot { std::size_t index; const char* name; quint8 code; };
    const Spot spots[] = {
        {0, "F1", 0x3A},     {12, "F13", 0x68},        {19, "F20", 0x6F},     {20, "Enter", 0x28},
        {30, "Page Up", 0x4B}, {36, "\\", 0x31},       {43, "→", 0x4F},       {46, "↑", 0x52},
        {47, "A", 0x04},     {72, "Z", 0x1D},          {73, "1", 0x1E},       {82, "0", 0x27},
        {83, "Left Ctrl", 0xE0}, {90, "Right Cmd", 0xE7}, {95, "Keypad Enter", 0x58},
        {96, "Keypad 0", 0x62}, {97, "Keypad 1", 0x59}, {105, "Keypad 9", 0x61}, {106, "Keypad .", 0x63},
    };
    for (const Spot& s : spots) {
        EXPECT_EQ(options[s.index].name, s.name) << s.index;
        EXPECT_EQ(options[s.index].code, s.code) << s.index;
    }
    // Letters and digits run in order.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(options[47 + std::size_t(i)].code, 0x04 + i);
}

TEST(HIDUsage, Names)
{
    // A code without a name is shown as 0x and two upper-case hex digits, so 0x00 keeps both
    // zeros.
    struct Case { quint8 code; const char* name; };
    const Case cases[] = {
        {0x4F, "→"}, {0x28, "Enter"}, {0x04, "A"}, {0x31, "\\"}, {0xE3, "Left Super"},
        {0x53, "0x53"}, {0x00, "0x00"}, {0x64, "0x64"}, {0xAB, "0xAB"}, {0xFF, "0xFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HIDUsage::name(c.code).toStdString(), c.name);
}

TEST(HIDUsage, MacKeyCodes)
{
    // The result is optional because key code 0 is a real key, giving 0x04. Two key codes may
    // share a usage: 0x3F and 0x50 both give 0x6E.
    struct Case { quint16 keyCode; std::optional<quint8> usage; };
    const Case cases[] = {
        {0x00, 0x04},  {0x0B, 0x05},  {0x24, 0x28}, {0x31, 0x2C},  {0x35, 0x29},  {0x37, 0xE3},
        {0x3F, 0x6E},  {0x50, 0x6E},  {0x47, 0x53}, {0x4C, 0x58},  {0x5C, 0x61},  {0x7A, 0x3A},
        {0x7B, 0x50},  {0x7C, 0x4F},  {0x7D, 0x51}, {0x7E, 0x52},  {0x0A, std::nullopt},
        {0x34, std::nullopt}, {0x51, std::nullopt}, {0x72, std::nullopt}, {0x7F, std::nullopt},
        {0xFFFF, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HIDUsage::hidCode(c.keyCode), c.usage) << c.keyCode;

    // 18 key codes of 0-126 have no usage.
    const quint16 withoutUsage[] = {0x0A, 0x34, 0x42, 0x44, 0x46, 0x48, 0x49, 0x4A, 0x4D,
                                    0x51, 0x5D, 0x5E, 0x5F, 0x66, 0x68, 0x6C, 0x6E, 0x70, 0x72};
    int missing = 0;
    for (quint16 k = 0; k <= 126; ++k)
        missing += HIDUsage::hidCode(k) ? 0 : 1;
    // 127 codes are asked and 19 are listed. Equal counts here and the loop below together prove
    // the list exact: no listed code has a usage and no other code lacks one.
    EXPECT_EQ(missing, int(std::size(withoutUsage)));
    for (quint16 k : withoutUsage)
        EXPECT_FALSE(HIDUsage::hidCode(k)) << k;
}

TEST(HIDUsage, X11KeyCodes)
{
    // Codes outside the range of the keyboard, such as 0 and 1000, must give no usage.
    struct Case { quint32 keyCode; std::optional<quint8> usage; };
    const Case cases[] = {
        {36, 0x28},  {9, 0x29},   {23, 0x2B},  {50, 0xE1},  {133, 0xE3}, {111, 0x52},
        {87, 0x59},  {191, 0x68}, {38, 0x04},  {19, 0x27},  {10, 0x1E},  {66, 0x39},
        {119, 0x4C}, {22, 0x2A},  {104, 0x58}, {134, 0xE7}, {198, 0x6F}, {49, 0x35},
        {121, std::nullopt}, {77, std::nullopt}, {0, std::nullopt}, {8, std::nullopt},
        {135, std::nullopt}, {199, std::nullopt}, {255, std::nullopt}, {1000, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HIDUsage::hidCodeForX11KeyCode(c.keyCode), c.usage) << c.keyCode;

    // Each offered key comes from exactly one key code; no key gives an unoffered usage.
    QHash<quint8, int> reached;
    for (quint32 k = 0; k < 256; ++k) {
        if (const auto usage = HIDUsage::hidCodeForX11KeyCode(k))
            ++reached[*usage];
    }
    // 107 distinct usages, together with the loop below finding each option once, leave no room
    // for an unoffered usage. A missing key would read as 0 there.
    EXPECT_EQ(reached.size(), 107);
    for (const auto& option : HIDUsage::allOptions)
        EXPECT_EQ(reached.value(option.code), 1) << option.name;
}
