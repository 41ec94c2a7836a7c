/*
 * Turns an edited draft into commands for the keyboard and checks their bytes, labels and order,
 * with mode3 stripped of a shortcut, descriptions and one light mapping. The list is then built
 * for two modes to see whose brightness is sent.
 */
#include "studio/StudioCommandList.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

}  // namespace

TEST(StudioCommandList, KeysWithoutBindingsAndDescriptionsAndSparseLightMappings)
{
    QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
    QivletModeDraft custom = draft.draft(QivletModeSlot::mode3);
    QivletKeyDraft voice = custom.key(QivletKeyRole::voice);
    voice.shortcut = ShortcutBinding();
    // Such text is sent like the cleared description of the approve key below: no text bytes, and
    // 空白 in the label.
    voice.description = QStringLiteral("语音");  // nothing ASCII
    custom.updateKey(voice);
    QivletKeyDraft approve = custom.key(QivletKeyRole::approve);
    approve.description.clear();
    approve.shortcut = ShortcutBinding({ShortcutModifier::command}, 0x28);
    custom.updateKey(approve);
    custom.lightBar.stateMappings.removeLast();  // no mapping for state 8
    custom.lightBar.brightness = 80;
    draft.updateMode(custom);

    const QList<LabeledCommand> entries = StudioCommandList::commandsForModes(draft, {QivletModeSlot::mode3});
    // Four keys give three entries each (macro layer, shortcut, description), then come the light
    // mapping and the brightness: 14 in all, with the last two at 12 and 13.
    ASSERT_EQ(entries.size(), 4 * 3 + 2);
    const QList<LabeledCommand> expectedKeys{
        {hex("AABB 7374 0300 CCDD"), QStringLiteral("清除 Mode 4 语音键 宏层（将写入快捷键）")},
        {hex("AABB 7373 0300 CCDD"), QStringLiteral("清除 Mode 4 语音键 快捷键")},
        {hex("AABB 7375 0300 CCDD"), QStringLiteral("写入 Mode 4 语音键 描述: 空白")},
        {hex("AABB 7374 0301 CCDD"), QStringLiteral("清除 Mode 4 确认键 宏层（将写入快捷键）")},
        {hex("AABB 7373 0301 E328 CCDD"), QStringLiteral("写入 Mode 4 确认键 快捷键: ") + approve.shortcut.displayLabel()},
        {hex("AABB 7375 0301 CCDD"), QStringLiteral("写入 Mode 4 确认键 描述: 空白")},
    };
    EXPECT_EQ(entries.mid(0, 6), expectedKeys);
    // Eight bytes cover states 0 to 7; the 01 after them fills the place of the removed state 8.
    EXPECT_EQ(entries[12], (LabeledCommand{hex("AABB 84 03 0A100C0103060C05 01 CCDD"), QStringLiteral("灯效映射 Mode 4")}));
    EXPECT_EQ(entries[13], (LabeledCommand{hex("AABB 85 50 CCDD"), QStringLiteral("亮度 80%")}));

    // Only the first mode's brightness goes out.
    const auto both = StudioCommandList::commandsForModes(draft, {QivletModeSlot::mode0, QivletModeSlot::mode3});
    // 35 is 0x23 and comes from mode0; the 80 set on mode3, 0x50 above, does not follow it.
    EXPECT_EQ(both.last(), (LabeledCommand{hex("AABB 85 23 CCDD"), QStringLiteral("亮度 35%")}));
    EXPECT_EQ(StudioCommandList::saveAllEntry(), (LabeledCommand{hex("AABB04CCDD"), QStringLiteral("保存全部配置到设备")}));
}
