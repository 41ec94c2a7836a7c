/*
 * Checks how ParsedHotkey turns text into a key code and a modifier mask, and how that pair is
 * compared with a key event. Both tests walk a table of cases. Parsing cuts the text at "+",
 * ignores case and surrounding blanks, and lets the last piece that is no modifier word decide the
 * key. Matching then needs the same key and the same four modifiers.
 */
#include "platform/GlobalKeyEvent.h"
#include "plugins/ParsedHotkey.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 kCmd = GlobalKeyEvent::command;
constexpr quint32 kCtrl = GlobalKeyEvent::control;
constexpr quint32 kAlt = GlobalKeyEvent::option;
constexpr quint32 kShift = GlobalKeyEvent::shift;

struct ParseCase {
    const char* text;
    // Empty means that the text must be refused. Key code 0 is a real key ("a"), so it cannot
    // serve as the mark for a refusal.
    std::optional<std::pair<quint16, quint32>> expected;  // key code, modifiers
};

}  // namespace

TEST(ParsedHotkey, ParsesModifierWordsAndTheTableKeysAndRefusesEverythingElse)
{
    const ParseCase cases[] = {
        {"cmd+shift+k", {{40, kCmd | kShift}}},
        {" Cmd + SHIFT +K ", {{40, kCmd | kShift}}},
        {"command+meta+cmd+a", {{0, kCmd}}},
        {"ctrl+control+alt+option+v", {{9, kCtrl | kAlt}}},
        {"k", {{40, 0}}},
        {"cmd+a+b", {{11, kCmd}}},  // the last key wins
        {"cmd++k", {{40, kCmd}}},
        {"+shift+1+", {{18, kShift}}},
        {"alt+=", {{24, kAlt}}},
        {"alt+-", {{27, kAlt}}},
        {"ctrl+]", {{30, kCtrl}}},
        {"ctrl+[", {{33, kCtrl}}},
        {"ctrl+'", {{39, kCtrl}}},
        {"ctrl+;", {{41, kCtrl}}},
        {"ctrl+\\", {{42, kCtrl}}},
        {"ctrl+,", {{43, kCtrl}}},
        {"ctrl+/", {{44, kCtrl}}},
        {"ctrl+.", {{47, kCtrl}}},
        {"ctrl+`", {{50, kCtrl}}},
        {"ctrl+0", {{29, kCtrl}}},
        {"ctrl+5", {{23, kCtrl}}},
        {"m", {{46, 0}}},
        {"cmd+", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"cmd+shift", std::nullopt},
        {"cmd+space", std::nullopt},
        {"cmd+f1", std::nullopt},
        {"cmd+return", std::nullopt},
        {"cmd+ +k", {{40, kCmd}}},
        {"cmd+k+ ", std::nullopt},  // a blank piece is a key, one without a name
        {"cmd+kk", std::nullopt},
        {"k+super", std::nullopt},  // the last key named is "super"
    };
    for (const ParseCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::optional<ParsedHotkey> parsed = ParsedHotkey::parse(text);
        // Stops the test on a mismatch, since the lines below read both optionals.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (!parsed)
            continue;
        // The text is kept as it was typed: " Cmd + SHIFT +K " keeps its blanks and capitals
        // although it parses like "cmd+shift+k".
        EXPECT_EQ(parsed->display, text) << c.text;
        EXPECT_EQ(parsed->keyCode, c.expected->first) << c.text;
        EXPECT_EQ(parsed->modifiers, c.expected->second) << c.text;
    }
}

TEST(ParsedHotkey, MatchesTheFourModifiersExactlyAndIgnoresCapsLockAndFn)
{
    const ParsedHotkey plain = *ParsedHotkey::parse("k");
    const ParsedHotkey chord = *ParsedHotkey::parse("cmd+shift+k");
    struct {
        // A reference is enough because plain and chord are locals that outlive the table.
        const ParsedHotkey& hotkey;
        quint16 key;
        quint32 modifiers;
        bool matches;
    } const cases[] = {
        {plain, 40, 0, true},
        {plain, 40, GlobalKeyEvent::capsLock, true},
        {plain, 40, GlobalKeyEvent::function, true},
        {plain, 40, kShift, false},
        {plain, 40, kCmd, false},
        {plain, 41, 0, false},
        {chord, 40, kCmd | kShift, true},
        {chord, 40, kCmd | kShift | GlobalKeyEvent::capsLock, true},
        {chord, 40, kCmd | kShift | kAlt, false},
        {chord, 40, kCmd, false},
    };
    // For chord, command and shift with caps lock still match, while option added or shift missing
    // does not.
    for (const auto& c : cases)
        EXPECT_EQ(c.hotkey.matches(c.key, c.modifiers), c.matches) << c.hotkey.display.toStdString() << " " << c.modifiers;
}
