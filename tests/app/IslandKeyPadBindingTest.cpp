#include "app/island/NimboBarIslandExpandedViewModel.h"
#include "app/island/NimboBarKeyPadBinding.h"
#include "keyboard/HIDUsage.h"
#include "studio/QivletModeDraft.h"

#include <gtest/gtest.h>

// The island's key pad as a miniature of the keyboard's keys.

namespace {

using Role = NimboBarKeyPadRole;

QivletModeDraft withSubmit(QivletModeDraft mode, const ShortcutBinding& shortcut, const QString& description,
                           QList<MacroStep> macro = {})
{
    QivletKeyDraft key = mode.key(QivletKeyRole::submit);
    key.shortcut = shortcut;
    key.description = description;
    key.macro = std::move(macro);
    mode.updateKey(key);
    return mode;
}

}  // namespace

// Each key shows its caption as the studio's canvas does (the description, else what it
// is bound to), and the symbol of the one key it sends: Return, Backspace, or the
// keyboard for anything else (a key with modifiers, another key, a macro).
TEST(IslandKeyPadBinding, TheBoundKeysCaptionAndSymbol)
{
    const QivletModeDraft first = QivletModeDraft::defaultFor(QivletModeSlot::mode0);
    const NimboBarBoundKeyList keys = NimboBarKeyPadBinding::boundKeys(first);
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[1], (NimboBarBoundKey{"Yes", "return"}));
    EXPECT_EQ(keys[3], (NimboBarBoundKey{"Backspace", "delete.left"}));

    const struct {
        QivletModeDraft mode;
        NimboBarBoundKey shown;
    } cases[] = {
        {withSubmit(first, ShortcutBinding({}, HIDUsage::enter), "Send"), {"Send", "return"}},
        {withSubmit(first, ShortcutBinding({ShortcutModifier::command}, HIDUsage::enter), "Send"), {"Send", "keyboard"}},
        {withSubmit(first, ShortcutBinding({}, HIDUsage::escape), ""),
         {ShortcutBinding({}, HIDUsage::escape).displayLabel(), "keyboard"}},
        {withSubmit(first, ShortcutBinding({}, HIDUsage::backspace), "", {{MacroAction::downKey, HIDUsage::enter}}),
         {withSubmit(first, {}, "", {{MacroAction::downKey, HIDUsage::enter}}).key(QivletKeyRole::submit).displaySummary(),
          "keyboard"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NimboBarKeyPadBinding::boundKeys(c.mode).value(3), c.shown) << c.shown.title.toStdString();
}

// A cap still at its role's own title and symbol shows the bound key; what the user gave
// it stays; the voice key keeps its microphone; without bound keys the cap is as stored.
TEST(IslandKeyPadBinding, ACapShowsTheBoundKeyWhereItKeepsItsRolesOwnLook)
{
    const NimboBarBoundKeyList bound = NimboBarKeyPadBinding::boundKeys(QivletModeDraft::defaultFor(QivletModeSlot::mode0));
    const auto key = [&](NimboBarKeyPadSlot slot, const NimboBarBoundKeyList& with) {
        return NimboBarIslandExpandedViewModel::makeCommandKey(slot, false, false, false, with).key;
    };
    NimboBarKeyPadSlot submit = NimboBarKeyPadSlot::makeDefault(3, Role::submit);
    EXPECT_EQ(key(submit, bound).title, "Backspace");
    EXPECT_EQ(key(submit, bound).systemName, "delete.left");
    EXPECT_EQ(key(submit, bound).subtitle, "KEY4");
    EXPECT_EQ(key(submit, {}).title, "Submit");
    EXPECT_EQ(key(submit, {}).systemName, "return");

    NimboBarKeyPadSlot mine = submit;
    mine.title = QStringLiteral("Go");
    mine.systemImage = QStringLiteral("paperplane");
    EXPECT_EQ(key(mine, bound).title, "Go");
    EXPECT_EQ(key(mine, bound).systemName, "paperplane");

    const NimboBarKeyPadSlot voice = NimboBarKeyPadSlot::makeDefault(0, Role::voice);
    EXPECT_EQ(key(voice, bound).title, "Record");
    EXPECT_EQ(key(voice, bound).systemName, "mic");
    // A cap of another role placed first shows that role's key.
    const NimboBarKeyPadSlot approveFirst = NimboBarKeyPadSlot::makeDefault(0, Role::approve);
    EXPECT_EQ(key(approveFirst, bound).title, "Yes");
    EXPECT_EQ(key(approveFirst, bound).systemName, "checkmark.circle.fill");
}

TEST(IslandKeyPadBinding, TheCurrentModeIsTheLinksWhileConnectedElseTheDaemonsElseTheLastRead)
{
    using M = QivletModeSlot;
    const struct {
        bool connected;
        int link;
        std::optional<int> daemon;
        M mode;
    } cases[] = {
        {true, 2, 1, M::mode2}, {false, 2, 1, M::mode1}, {false, 3, std::nullopt, M::mode3}, {true, 9, 1, M::mode0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NimboBarKeyPadBinding::currentMode(c.connected, c.link, c.daemon), c.mode) << c.connected << c.link;
}
