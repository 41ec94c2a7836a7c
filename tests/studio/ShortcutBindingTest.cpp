/*
 * Pins a shortcut, made of modifiers and one key, in its three forms: HID usage bytes, label text
 * and JSON. The constructor puts modifiers in display order and drops repeats, while reading JSON
 * keeps them as they came. Bytes and labels follow display order either way, so the methods that
 * produce them cannot rely on a sorted list. The modifier table and the decoding of flag bits are
 * checked here too.
 */
#include "foundation/Json.h"
#include "studio/ShortcutBinding.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using M = ShortcutModifier;

namespace {

std::string hexOf(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

// Sets the fields directly and so skips the constructor's sorting, which gives a binding in the
// state that reading JSON can leave it in.
ShortcutBinding asRead(QList<ShortcutModifier> modifiers, quint8 keyCode)
{
    ShortcutBinding b;
    b.modifiers = modifiers;
    b.keyCode = keyCode;
    return b;
}

}  // namespace

TEST(ShortcutModifier, Table)
{
    struct Row { M modifier; const char* raw; const char* symbol; quint8 usage; };
    // Display order is not the order of the usages: option, 0xE2, comes before shift, 0xE1.
    // Sorting the bytes by value would therefore break the "all four" case below, which expects E0
    // E2 E1 E3.
    const Row rows[] = {
        {M::control, "control", "Ctrl", 0xE0},
        {M::option, "option", "Alt", 0xE2},
        {M::shift, "shift", "Shift", 0xE1},
        {M::command, "command", "Super", 0xE3},
    };
    ASSERT_EQ(ShortcutModifiers::displayOrder.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(ShortcutModifiers::displayOrder[i], r.modifier);
        EXPECT_EQ(ShortcutModifiers::rawValue(r.modifier), QLatin1StringView(r.raw));
        EXPECT_EQ(ShortcutModifiers::fromRawValue(QString::fromLatin1(r.raw)), r.modifier);
        EXPECT_EQ(ShortcutModifiers::symbol(r.modifier), QString::fromUtf8(r.symbol));
        EXPECT_EQ(ShortcutModifiers::hidUsage(r.modifier), r.usage);
    }
    EXPECT_FALSE(ShortcutModifiers::fromRawValue(u"Control"));
    EXPECT_FALSE(ShortcutModifiers::fromRawValue(u"alt"));
}

TEST(ShortcutBinding, BytesAndLabels)
{
    struct Case { const char* what; ShortcutBinding binding; const char* bytes; const char* label; };
    // Output sorts the modifiers but does not remove repeats, so shift, control, shift as read
    // gives E0 E1 E1. A key code of 0 stands for no key and adds neither a byte nor a label part.
    // Keys without a name are shown in hex, as with 0x64.
    const Case cases[] = {
        {"control+shift+A", ShortcutBinding({M::control, M::shift}, 0x04), "E0 E1 04", "Ctrl+Shift+A"},
        {"made with repeats", ShortcutBinding({M::command, M::shift, M::command}, 0x04), "E1 E3 04", "Shift+Super+A"},
        {"read out of order", asRead({M::command, M::control}, 0), "E0 E3", "Ctrl+Super"},
        {"read with repeats", asRead({M::shift, M::control, M::shift}, 0), "E0 E1 E1", "Ctrl+Shift+Shift"},
        {"command alone", ShortcutBinding({M::command}, 0), "E3", "Super"},
        {"all four", ShortcutBinding({M::command, M::shift, M::option, M::control}, 0x28), "E0 E2 E1 E3 28", "Ctrl+Alt+Shift+Super+Enter"},
        {"key alone", ShortcutBinding({}, 0x28), "28", "Enter"},
        {"key missing from the list", ShortcutBinding({}, 0x64), "64", "0x64"},
        {"high key", ShortcutBinding({M::option}, 0xAB), "E2 AB", "Alt+0xAB"},
        {"empty", ShortcutBinding(), "", "未设置"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexOf(c.binding.hidCodes()), c.bytes) << c.what;
        EXPECT_EQ(c.binding.displayLabel().toStdString(), c.label) << c.what;
    }
    const ShortcutBinding made({M::command, M::shift, M::command}, 0x04);
    EXPECT_EQ(made.modifiers, (QList<M>{M::shift, M::command}));
    EXPECT_TRUE(ShortcutBinding().isEmpty());
    EXPECT_FALSE(ShortcutBinding({}, 0x04).isEmpty());
}

TEST(ShortcutBinding, JsonKeepsWhatWasRead)
{
    const ShortcutBinding made({M::shift, M::control}, 0x04);
    EXPECT_EQ(Json::compact(made.toJson()), R"({"keyCode":4,"modifiers":["control","shift"]})");

    // Order and the repeated "command" survive reading. Writing must not tidy them either, or the
    // round trip at the end would yield a different binding.
    const auto read = ShortcutBinding::fromJson(Json::parse(R"({"modifiers":["command","control","command"],"keyCode":255})").value());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->modifiers, (QList<M>{M::command, M::control, M::command}));
    EXPECT_EQ(read->keyCode, 255);
    EXPECT_EQ(ShortcutBinding::fromJson(read->toJson()), read);
}

TEST(ShortcutBinding, JsonRejections)
{
    // Both members are required, even if the modifier list is empty, and one unknown modifier
    // rejects the binding. The key code must be a whole number from 0 to 255; true and "4" are not
    // converted.
    const char* bad[] = {
        R"({"keyCode":4})",
        R"({"modifiers":[]})",
        R"({"modifiers":null,"keyCode":4})",
        R"({"modifiers":"control","keyCode":4})",
        R"({"modifiers":["alt"],"keyCode":4})",
        R"({"modifiers":[1],"keyCode":4})",
        R"({"modifiers":[],"keyCode":256})",
        R"({"modifiers":[],"keyCode":-1})",
        R"({"modifiers":[],"keyCode":4.5})",
        R"({"modifiers":[],"keyCode":"4"})",
        R"({"modifiers":[],"keyCode":true})",
        R"({"modifiers":[],"keyCode":null})",
        R"([])",
    };
    for (const char* text : bad) {
        QString error;
        EXPECT_FALSE(ShortcutBinding::fromJson(Json::parse(text).value(), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(ShortcutModifier, FromFlags)
{
    struct Case { quint32 flags; QList<M> modifiers; };
    // The bits are 0x20000 for shift, 0x40000 for control, 0x80000 for option and 0x100000 for
    // command, which add up to 0x1E0000. The result comes in display order, not bit order: option
    // precedes shift although its bit is higher.
    const Case cases[] = {
        {0, {}},
        {0x100000 | 0x40000, {M::control, M::command}},
        {0x1E0000, {M::control, M::option, M::shift, M::command}},
        {0x20000, {M::shift}},
        {0x80000, {M::option}},
        // Caps lock, function and the low device bits are ignored.
        {0x10000 | 0x800000 | 0x0001 | 0x0102, {}},
        {0x10000 | 0x100000, {M::command}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutModifiers::fromFlags(c.flags), c.modifiers) << std::hex << c.flags;
    // Checks that flag() and fromFlags() agree on each modifier taken alone.
    for (M m : ShortcutModifiers::displayOrder)
        EXPECT_EQ(ShortcutModifiers::fromFlags(ShortcutModifiers::flag(m)), QList<M>{m});
}
