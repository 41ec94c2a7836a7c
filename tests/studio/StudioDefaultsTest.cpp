/*
 * Checks the built-in default drafts slot by slot, the display paths found when a draft is built,
 * and the configuration a keyboard ships with. ShareFolder decides whether the animations can be
 * found, so it is created before the drafts that depend on it. The last test sends the shipped
 * draft as commands to one simulated keyboard and compares it with a second, untouched one, which
 * ties the draft, the command builder and the simulator together.
 */
#include "fixtures/ShareFolder.h"
#include "platform/KeyboardGatt.h"
#include "platform/SimulatedKeyboard.h"
#include "studio/MacroSteps.h"
#include "studio/QivletStudioDraft.h"
#include "studio/StudioCommandList.h"
#include "studio/StudioFactoryKeys.h"

#include <gtest/gtest.h>

namespace {

struct KeyRow {
    quint8 keyCode;
    const char* description;
    // True where the key should play claudeNoMacroSteps(). All sixteen rows below are false, so
    // each default key is expected to have an empty macro.
    bool claudeMacro;
};

}  // namespace

TEST(StudioDefaults, EachSlotsKeysDisplayAndLightBar)
{
    // No animations are found with this folder, which is why localAssetPath is expected to be
    // empty for each slot below.
    ShareFolder share(false);
    // voice, approve, reject, submit of each slot.
    const KeyRow rows[4][4] = {
        {{0x6D, "Record", false}, {0x28, "Yes", false}, {0x29, "No", false}, {0x2A, "Backspace", false}},
        {{0x6D, "Record", false}, {0x28, "Accept", false}, {0x2A, "Reject", false}, {0x2A, "Backspace", false}},
        {{0x6D, "Record", false}, {0x28, "Accept", false}, {0x29, "Reject", false}, {0x2A, "Backspace", false}},
        {{0x6D, "Record", false}, {0x28, "Accept", false}, {0x29, "Reject", false}, {0x2A, "Backspace", false}},
    };
    const char* const statusLines[] = {"Claude Code · 权限 ↵ / Esc。", "Cursor · ↵ 接受改动 / ⌫ 拒绝改动。",
                                       "Codex · 审批 ↵ / Esc。", "自定义模式。"};
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        const int s = QivletModeSlots::rawValue(slot);
        const QivletModeDraft mode = QivletModeDraft::defaultFor(slot);
        EXPECT_EQ(mode.mode, slot);
        ASSERT_EQ(mode.keys.size(), 4);
        for (int r = 0; r < 4; ++r) {
            const QivletKeyDraft& key = mode.keys[r];
            const KeyRow& row = rows[s][r];
            // The keys are in role order, so the index r is the role's raw value and also picks
            // the column of rows.
            EXPECT_EQ(QivletKeyRoles::rawValue(key.role), r);
            EXPECT_TRUE(key.shortcut.modifiers.isEmpty());
            EXPECT_EQ(key.shortcut.keyCode, row.keyCode) << s << r;
            EXPECT_EQ(key.description, QString::fromUtf8(row.description)) << s << r;
            EXPECT_EQ(key.macro, row.claudeMacro ? QivletModeDraft::claudeNoMacroSteps() : QList<MacroStep>()) << s << r;
            EXPECT_EQ(key.voicePreset, r == 0 ? std::optional(VoicePreset::macOSNative) : std::nullopt) << s << r;
        }
        EXPECT_EQ(mode.oled.statusLine, QString::fromUtf8(statusLines[s]));
        EXPECT_EQ(mode.oled.framesPerSecond, 12);
        EXPECT_FALSE(mode.oled.localAssetPath);
        EXPECT_EQ(mode.lightBar.brightness, 35);
        EXPECT_EQ(mode.lightBar.stateMappings, QivletLightBarDraft::defaultMappings());
    }

    const QivletStudioDraft& all = QivletStudioDraft::defaultDraft();
    ASSERT_EQ(all.modes.size(), 4);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(QivletModeSlots::rawValue(all.modes[s].mode), s);
    // The same address on both calls: the default draft is one shared value, so code that wants to
    // edit it has to copy it first.
    EXPECT_EQ(&all, &QivletStudioDraft::defaultDraft());
}

TEST(StudioDefaults, DisplayPathsAreLookedUpWhenBuilt)
{
    // The folder has to be in place before defaultFor() runs, as the path is looked up at that
    // moment. defaultDraft() is a shared value that an earlier call may have built already, so it
    // can't show this.
    ShareFolder share(true);
    EXPECT_EQ(QivletModeDraft::defaultFor(QivletModeSlot::mode0).oled.localAssetPath,
              share.animation(QStringLiteral("claude_0.gif")));
    EXPECT_EQ(QivletModeDraft::defaultFor(QivletModeSlot::mode1).oled.localAssetPath,
              share.animation(QStringLiteral("cursor.gif")));
    EXPECT_EQ(QivletModeDraft::defaultFor(QivletModeSlot::mode2).oled.localAssetPath,
              share.animation(QStringLiteral("codex.gif")));
    EXPECT_FALSE(QivletModeDraft::defaultFor(QivletModeSlot::mode3).oled.localAssetPath);
}

TEST(StudioDefaults, ClaudeRejectMacroKeepsItsIdentitiesForTheRun)
{
    const QList<MacroStep>& steps = QivletModeDraft::claudeNoMacroSteps();
    EXPECT_EQ(MacroSteps::flattenedBytes(steps).toHex(' ').toUpper(),
              QByteArray("01 51 02 51 03 05 01 51 02 51 03 05 01 28 02 28"));
    // One list for the run: steps built anew could carry other identities, and two drafts holding
    // the macro would then compare unequal.
    EXPECT_EQ(&steps, &QivletModeDraft::claudeNoMacroSteps());
    // Two defaults built apart compare equal, macro identities included.
    EXPECT_EQ(QivletModeDraft::defaultFor(QivletModeSlot::mode0), QivletModeDraft::defaultFor(QivletModeSlot::mode0));
}

// What a keyboard holds as it ships is the default configuration but for the Claude
// Code mode's reject key, which still plays the earlier default macro; and it is what
// the simulated keyboard ships with: written to it, it changes none of its keys, light
// mappings or brightness.
TEST(StudioDefaults, TheKeyboardAsItShipsDiffersOnlyInTheClaudeRejectKeyAndIsTheSimulatorsOwn)
{
    const QivletStudioDraft shipped = StudioFactoryKeys::shippedDraft();
    ASSERT_EQ(shipped.modes.size(), 4);
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        for (QivletKeyRole role : QivletKeyRoles::allCases) {
            const QivletKeyDraft key = shipped.draft(slot).key(role);
            // The one exception among the sixteen keys: it has no shortcut, and the macro takes
            // its place. The other fifteen equal the defaults.
            if (slot == QivletModeSlot::mode0 && role == QivletKeyRole::reject)
                EXPECT_EQ(key, (QivletKeyDraft{role, {}, QivletModeDraft::claudeNoMacroSteps(), QStringLiteral("No"), std::nullopt}));
            else
                EXPECT_EQ(key, QivletModeDraft::defaultFor(slot).key(role)) << QivletModeSlots::rawValue(slot) << int(QivletKeyRoles::rawValue(role));
        }
        QivletModeDraft withoutKeys = shipped.draft(slot);
        QivletModeDraft defaults = QivletStudioDraft::defaultDraft().draft(slot);
        // With the keys taken out of both copies, the comparison covers what is left, the display
        // and the light bar among it.
        withoutKeys.keys.clear();
        defaults.keys.clear();
        EXPECT_EQ(withoutKeys, defaults);
    }
    EXPECT_EQ(shipped, StudioFactoryKeys::shippedDraft()) << "one value for the run";

    SimulatedKeyboard keyboard;
    // Gets no commands, so it keeps the state that a new simulated keyboard starts with.
    const SimulatedKeyboard asShipped;
    const SimulatedKeyboard::ClientId client = keyboard.attachClient();
    QList<LabeledCommand> commands = StudioCommandList::commandsForModes(
        shipped, QList<QivletModeSlot>(QivletModeSlots::allCases.begin(), QivletModeSlots::allCases.end()));
    // Commands go in list order, as a client's writes: for a key with a shortcut, the macro layer
    // is cleared before the shortcut is written.
    for (const LabeledCommand& command : commands)
        keyboard.receive(client, KeyboardGatt::uuid(KeyboardGatt::kCommandCharacteristic), command.data);
    for (int mode = 0; mode < 4; ++mode) {
        for (int key = 0; key < 4; ++key)
            EXPECT_EQ(keyboard.keyBinding(mode, key), asShipped.keyBinding(mode, key)) << mode << key;
        EXPECT_EQ(keyboard.lightMapping(mode), asShipped.lightMapping(mode)) << mode;
    }
    // The list carries just the first mode's brightness, so this compares that one value.
    EXPECT_EQ(keyboard.brightness(), asShipped.brightness());
}
