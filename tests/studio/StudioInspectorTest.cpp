/*
 * Checks the studio's inspector in two layers. The plain TEST cases pass values straight to the
 * dirty, help-line and write-bar rules and compare what comes back, with no keyboard or clock
 * involved. The StudioInspectorTest cases build a view model with makeStudio(), drive it through
 * its setters and read the result from its state, from the calls the fake agent records and from
 * the frames the simulated keyboard receives. Order matters there: the generation is set before
 * the studio is built, and recorded calls or frames are cleared before a step whose exact list is
 * compared.
 */
#include "DraftEdits.h"
#include "StudioFixture.h"

#include "keyboard/QivletCommand.h"
#include "studio/InspectorHelpLines.h"
#include "studio/InspectorWriteBarRules.h"
#include "studio/StudioDirtyRules.h"

namespace {

using namespace std::chrono_literals;
using P = QivletStudioPart;

// Returns a changed copy. The draft comes in by value, so the caller's stays as it was and one
// base can serve many table rows. The mode is copied out, edited and stored back. updateMode() is
// given no slot, so the mode draft itself has to say where it belongs, and an edit must leave that
// alone.
QivletStudioDraft withMode(QivletStudioDraft draft, QivletModeSlot slot, const std::function<void(QivletModeDraft&)>& edit)
{
    QivletModeDraft mode = draft.draft(slot);
    edit(mode);
    draft.updateMode(mode);
    return draft;
}

// Adds nothing to the fixture. The separate name groups these tests into a suite of their own.
class StudioInspectorTest : public StudioFixture {};

}  // namespace

// The count and the part list have different scopes: dirtyCount() adds up the records of all
// modes, while dirtyParts() answers for the one mode it is asked about. A row can therefore have a
// count of 2 and an empty list.
TEST(StudioDirtyRules, CountsEveryDifferingRecordOfAllModesAndMarksTheSelectedModesParts)
{
    const QivletStudioDraft base = QivletStudioDraft::defaultDraft();
    // The 7 has no further meaning here; it just has to differ from the preset of a default
    // OceanLightConfig, which is what the loop compares against.
    OceanLightConfig otherPreset;
    otherPreset.selectedPresetId = 7;
    const auto describe = [](QivletKeyDraft& k) { k.description = QStringLiteral("Go"); };
    struct Case {
        const char* what;
        QivletStudioDraft draft;
        OceanLightConfig ocean;
        bool firstGeneration;
        int count;
        QList<P> dirtyInMode0;
    };
    // In the second row the approve key is edited in mode0 and mode3. That makes two differing
    // records, but mode0 lists key2 once because the other edit belongs to mode3. The two preset
    // rows hold the same data and differ in the generation flag alone, which moves the count from
    // 1 to 0. Swapping two light mappings without changing either one still counts, so their order
    // is part of the comparison.
    const Case cases[] = {
        {"nothing changed", base, {}, false, 0, {}},
        {"one key edited in two modes",
         withKey(withKey(base, QivletModeSlot::mode0, QivletKeyRole::approve, describe), QivletModeSlot::mode3,
                 QivletKeyRole::approve, describe),
         {}, true, 2, {P::key2}},
        {"light preset, second generation", base, otherPreset, false, 1, {P::lightBar}},
        {"light preset, first generation", base, otherPreset, true, 0, {}},
        {"reordered light mappings",
         withMode(base, QivletModeSlot::mode0, [](QivletModeDraft& m) { m.lightBar.stateMappings.swapItemsAt(0, 1); }),
         {}, true, 1, {P::lightBar}},
        {"display and brightness of another mode",
         withMode(base, QivletModeSlot::mode2,
                  [](QivletModeDraft& m) {
                      // The display and the light bar are separate records, so these two edits to
                      // one mode count as 2. Two changes within the light bar would not show that.
                      m.oled.framesPerSecond = 3;
                      m.lightBar.brightness = 80;
                  }),
         {}, true, 2, {}},
    };
    for (const Case& c : cases) {
        // The preset is not part of the draft, so its difference is worked out separately and
        // handed in as a flag. On the first generation lightPresetDiffers() has to give false even
        // for differing presets, or the count in the fourth row would be 1.
        const StudioDirtyRules rules(c.draft, base,
                                     StudioDirtyRules::lightPresetDiffers(c.firstGeneration, c.ocean, OceanLightConfig{}));
        EXPECT_EQ(rules.dirtyCount(), c.count) << c.what;
        EXPECT_EQ(rules.dirtyParts(QivletModeSlot::mode0), c.dirtyInMode0) << c.what;
        // The lever and the magnetic port are never dirty.
        EXPECT_FALSE(rules.partIsDirty(QivletModeSlot::mode0, P::toggleSwitch)) << c.what;
        EXPECT_FALSE(rules.partIsDirty(QivletModeSlot::mode0, P::magneticPort)) << c.what;
    }

    // A macro whose steps only got new identities is a change to write.
    const QivletStudioDraft withMacro = withKey(base, QivletModeSlot::mode0, QivletKeyRole::reject,
                                                [](QivletKeyDraft& k) { k.macro = QivletModeDraft::claudeNoMacroSteps(); });
    // Actions and parameters stay equal here and just the ids change, so the difference found
    // below can come from nothing but the ids.
    const QivletStudioDraft renewedIds = withKey(withMacro, QivletModeSlot::mode0, QivletKeyRole::reject, [](QivletKeyDraft& k) {
        for (MacroStep& step : k.macro)
            step.id = QUuid::createUuid();
    });
    // The comparison base is withMacro and not the default draft. Against the default, the added
    // macro would already make the key dirty and the new ids would prove nothing.
    const StudioDirtyRules renewed(renewedIds, withMacro);
    EXPECT_EQ(renewed.dirtyCount(), 1);
    EXPECT_EQ(renewed.dirtyParts(QivletModeSlot::mode0), QList<P>{P::key3});
}

// Lines are checked by position, so inserting a line in InspectorHelpLines shifts the indexes used
// here. Index 3 is the written description, index 4 the mode's default texts, and the lines after
// those depend on the key's role.
TEST(InspectorHelpLines, KeyLinesFollowTheRoleTheModeAndTheWrittenDescription)
{
    const QivletModeDraft claude = QivletModeDraft::defaultFor(QivletModeSlot::mode0);
    const QStringList voice = InspectorHelpLines::keyLines(QivletModeSlot::mode0, claude.key(QivletKeyRole::voice));
    // The size is asserted before indexing, since reading past the end of a QStringList is
    // undefined. The voice key has nine lines, the approve key further down seven.
    ASSERT_EQ(voice.size(), 9);
    EXPECT_EQ(voice[3], QStringLiteral("设备实际写入描述：Record（仅稳定支持 ASCII）。"));
    EXPECT_EQ(voice[4], QStringLiteral("Mode 1 默认文案：Record / Yes / No / Backspace。"));
    EXPECT_EQ(voice[8], QStringLiteral("长按绑定不同快捷键需固件 v2+；当前长按主要配置 QivType 与触发阈值。"));

    // Each mode's line quotes the descriptions its keys start with, as the canvas shows them.
    for (const QivletModeSlot mode : QivletModeSlots::allCases) {
        // The expected text is built from the same defaults the studio starts with. A changed
        // default description therefore makes this loop fail unless the help line changes along
        // with it.
        const QivletModeDraft defaults = QivletModeDraft::defaultFor(mode);
        QStringList shown;
        for (const QivletKeyRole role : {QivletKeyRole::voice, QivletKeyRole::approve, QivletKeyRole::reject, QivletKeyRole::submit})
            shown << defaults.key(role).description;
        // Raw values start at 0 and the text counts from 1, so mode0 reads as "Mode 1" and mode2
        // as "Mode 3".
        const int number = QivletModeSlots::rawValue(mode) + 1;
        // The reject key is passed although the line lists four keys: this line depends on the
        // mode and not on which key is selected.
        EXPECT_EQ(InspectorHelpLines::keyLines(mode, defaults.key(QivletKeyRole::reject))[4],
                  QStringLiteral("Mode %1 默认文案：%2。").arg(number).arg(shown.join(" / ")))
            << number;
    }

    const QStringList approve =
        InspectorHelpLines::keyLines(QivletModeSlot::mode2, QivletModeDraft::defaultFor(QivletModeSlot::mode2).key(QivletKeyRole::approve));
    ASSERT_EQ(approve.size(), 7);
    EXPECT_EQ(approve[4], QStringLiteral("Mode 3 默认文案：Record / Accept / Reject / Backspace。"));
    EXPECT_EQ(approve[5], QStringLiteral("适合批准、确认、继续执行这类高频动作。"));
    EXPECT_EQ(approve[6], QStringLiteral("快捷键与描述会一并写入；长按绑定需固件 v2+，当前仅短按写入设备。"));

    // Three ways a description is reduced before it is written. Characters outside ASCII are
    // dropped, and if nothing remains the line says 空白. Of the 25 letters A to Y the first 20
    // stay, ending at T. From "批准 OK" the space survives along with OK, so the result is not
    // trimmed.
    const struct {
        QString description;
        QString line;
    } descriptions[] = {
        {QStringLiteral("确认继续"), QStringLiteral("设备实际写入描述：空白（仅稳定支持 ASCII）。")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), QStringLiteral("设备实际写入描述：ABCDEFGHIJKLMNOPQRST（仅稳定支持 ASCII）。")},
        {QStringLiteral("批准 OK"), QStringLiteral("设备实际写入描述： OK（仅稳定支持 ASCII）。")},
    };
    for (const auto& d : descriptions) {
        // A fresh copy for each row, taken from the first mode's defaults but shown for mode1. The
        // description line follows the key that is passed in and not the defaults of the mode.
        QivletKeyDraft key = claude.key(QivletKeyRole::submit);
        key.description = d.description;
        EXPECT_EQ(InspectorHelpLines::keyLines(QivletModeSlot::mode1, key)[3], d.line);
    }

    // The other parts: by part and, for the light bar, by generation.
    const QivletKeyDraft any = claude.key(QivletKeyRole::voice);
    // The second argument picks the wording for the first generation. With false the light bar's
    // text speaks of the ocean presets instead. The parts after it are given a voice key as well,
    // which the call needs but their line counts do not show.
    EXPECT_EQ(InspectorHelpLines::lines(P::lightBar, true, QivletModeSlot::mode0, any)[2], QStringLiteral("保存请使用底部「写入键盘」。"));
    EXPECT_EQ(InspectorHelpLines::lines(P::lightBar, false, QivletModeSlot::mode0, any)[0],
              QStringLiteral("选择海洋预设后，客户端会映射到固件已有的近似灯效；预览使用 0x91。"));
    EXPECT_EQ(InspectorHelpLines::lines(P::oledDisplay, false, QivletModeSlot::mode0, any).size(), 4);
    EXPECT_EQ(InspectorHelpLines::lines(P::toggleSwitch, false, QivletModeSlot::mode0, any).size(), 5);
    EXPECT_EQ(InspectorHelpLines::lines(P::magneticPort, false, QivletModeSlot::mode0, any).size(), 3);
    EXPECT_EQ(InspectorHelpLines::title(P::key4), QStringLiteral("Key 4 · 说明"));
}

// Each row fills the rules by position. After the part come: a write is running, the default
// animations are uploading, the keyboard is connected, its command channel is ready, the
// connection problem, and whether the keyboard was handed back. The last one is left out where it
// does not apply.
TEST(InspectorWriteBarRules, ButtonsFollowTheLinkAndWhatOccupiesIt)
{
    const QString problem = QStringLiteral("键盘由显示器 :2 上的 Qivlet Studio 连接。");
    const QString ended =
        QStringLiteral("编辑已结束，键盘已交还 Agent。选另一个部件（右侧 Tab 或画布上）即可再次编辑，Studio 会重新接管键盘。");
    struct Case {
        const char* what;
        InspectorWriteBarRules rules;
        bool preview, write;
        QString reason;
    };
    // Preview needs more than writing does: without the command channel preview is off while write
    // stays on. For the reason text a known problem wins over both the general "not connected"
    // line and the handed-back line. A running write disables both buttons but gives no reason,
    // since the write button's title already tells.
    const Case cases[] = {
        {"ready", {P::lightBar, false, false, true, true, {}}, true, true, {}},
        {"command channel not ready", {P::lightBar, false, false, true, false, {}}, false, true,
         QStringLiteral("键盘的命令通道还没就绪，就绪后才能预览。")},
        {"not connected", {P::lightBar, false, false, false, true, {}}, false, false,
         QStringLiteral("键盘未连接，连接后才能预览或写入。")},
        // Why the studio cannot have it is the reason, and what to do.
        {"not connected, and why", {P::lightBar, false, false, false, true, problem}, false, false, problem},
        {"writing", {P::lightBar, true, false, true, true, {}}, false, false, {}},
        {"uploading the default animations", {P::lightBar, false, true, true, true, {}}, false, false,
         QStringLiteral("键盘正在同步默认动图，同步完成后才能预览或写入；进度见底部状态栏。")},
        // After 完成编辑 the bar says how to edit again.
        {"handed back", {P::key2, false, false, false, true, {}, true}, false, false, ended},
        {"handed back, and why not", {P::key2, false, false, false, true, problem, true}, false, false, problem},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rules.previewEnabled(), c.preview) << c.what;
        EXPECT_EQ(c.rules.writeEnabled(), c.write) << c.what;
        EXPECT_EQ(c.rules.unavailableReason(), c.reason) << c.what;
    }
    // The note beside the buttons: only the problem, or how to edit again.
    EXPECT_EQ((InspectorWriteBarRules{P::key2, false, false, false, true, {}, true}.note()), ended);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would split the macro's arguments.
    EXPECT_EQ((InspectorWriteBarRules{P::key2, false, false, false, true, problem, false}.note()), problem);
    // The note is narrower than unavailableReason(). Being disconnected without a known problem
    // gives a reason for the disabled buttons but leaves the note empty.
    EXPECT_EQ((InspectorWriteBarRules{P::key2, false, false, false, true, {}, false}.note()), QString());
    // The handed-back flag is still set here, but a live connection outranks it and the note
    // disappears.
    EXPECT_EQ((InspectorWriteBarRules{P::key2, false, false, true, true, {}, true}.note()), QString()) << "claimed again";
    // Everything is ready in this row, so the preview button is absent because of the part: a key
    // has nothing to preview.
    EXPECT_FALSE((InspectorWriteBarRules{P::key2, false, false, true, true, {}}.showsPreview()));
    EXPECT_EQ((InspectorWriteBarRules{P::key2, true, false, true, true, {}}.writeTitle()), QStringLiteral("写入中…"));
    EXPECT_EQ((InspectorWriteBarRules{P::key2, false, false, true, true, {}}.writeTitle()), QStringLiteral("写入键盘"));
}

// The claim is observed through the "ownerStudio" call on the agent and through the status
// message. Building the studio claims once, choosing another part claims again, and choosing the
// current part does neither.
TEST_F(StudioInspectorTest, ShowingAndChangingThePartClaimTheKeyboard)
{
    const QString editing = QStringLiteral("已进入编辑配置，Qivlet Studio 将临时接管蓝牙。");
    auto& studio = makeStudio();
    EXPECT_EQ(agent.calls.count(QStringLiteral("ownerStudio")), 1);
    EXPECT_EQ(studio.syncStatusMessage(), editing);

    // The same part again: nothing.
    studio.setSyncStatusMessage(QStringLiteral("x"));
    // Drops the claim made while building the studio, so the list shows just what the next
    // selection causes. The message "x" serves the same purpose, as a rewritten status would
    // replace it.
    agent.calls.clear();
    studio.setSelectedPart(P::key1);
    EXPECT_TRUE(agent.calls.isEmpty());
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("x"));

    // Another part commits a rename in progress first, then claims.
    studio.setEditingModeSlotValue(2);
    // The new name is held as an edit in progress for slot 2. It reaches modeCustomNames() when
    // the selection changes, and the slot value then returns to -1, which stands for no rename.
    studio.setEditingModeName(QStringLiteral("Review"));
    studio.setSelectedPart(P::oledDisplay);
    EXPECT_EQ(studio.modeCustomNames().value(2), QStringLiteral("Review"));
    EXPECT_EQ(studio.editingModeSlotValue(), -1);
    EXPECT_EQ(agent.calls, QStringList{QStringLiteral("ownerStudio")});
    EXPECT_EQ(studio.syncStatusMessage(), editing);

    // Showing again claims again.
    studio.appear();
    // The list was last cleared before the repeated selection of key1, so the 2 is the claim for
    // the display part plus the one from appear().
    EXPECT_EQ(agent.calls.count(QStringLiteral("ownerStudio")), 2);
}

// Handing the keyboard back runs as a timed watch. Selecting a part in the middle has to cancel
// it, or the watch would later act on a keyboard the studio has just taken again.
TEST_F(StudioInspectorTest, ClaimEndsARunningHandBack)
{
    auto& studio = makeStudio();
    agent.installed = true;
    studio.returnToKeyboardControl();
    sim.run(10s);  // two checks done
    // An assertion, because without a hand-back in progress the rest of the test would pass
    // without testing anything.
    ASSERT_TRUE(studio.isTransitioningToKeyboardControl());
    agent.calls.clear();
    studio.setSelectedPart(P::key2);
    EXPECT_FALSE(studio.isTransitioningToKeyboardControl());
    // Lets a full simulated minute pass, far beyond the checks already done. A watch that was
    // still alive would leave further agent calls or overwrite the editing message.
    sim.run(60s);
    // The watch neither starts the daemon nor reports while the application holds the keyboard.
    EXPECT_EQ(agent.calls, QStringList{QStringLiteral("ownerStudio")});
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已进入编辑配置，Qivlet Studio 将临时接管蓝牙。"));
}

// Switching the generation must not leave a part selected that the new one does not offer. A part
// both have stays as it was: key3 always, and the magnetic port between zv2 and zv3. The lever
// falls back to the light bar, the port on zv1 to key1.
TEST_F(StudioInspectorTest, SelectionStaysAmongTheGenerationsParts)
{
    struct Case {
        QString from, to;
        P selected, ends;
    };
    const Case cases[] = {
        {"zv2", "zv1", P::magneticPort, P::key1},  // the studio's own rule runs first
        {"zv1", "zv2", P::toggleSwitch, P::lightBar},
        {"zv1", "zv3", P::toggleSwitch, P::lightBar},
        {"zv2", "zv3", P::magneticPort, P::magneticPort},
        {"zv1", "zv2", P::key3, P::key3},
    };
    for (const Case& c : cases) {
        // Has to come before makeStudio(), because the row's starting generation must already
        // apply when the studio is built. Each row gets a new studio, so no selection carries
        // over.
        setGeneration(c.from);
        auto& studio = makeStudio();
        studio.setSelectedPart(c.selected);
        studio.setPreviewGenerationRaw(c.to);
        EXPECT_EQ(studio.selectedPart(), c.ends) << c.from.toStdString() << "→" << c.to.toStdString();
    }
}

// Follows one studio through a chain of selections, so each step starts from the state the
// previous one left. The "more options" sections fold on a change of part, even when the same kind
// of inspector stays.
TEST_F(StudioInspectorTest, DispatchAndDisclosureResets)
{
    setGeneration(QStringLiteral("zv1"));
    auto& studio = makeStudio();
    EXPECT_EQ(studio.inspectorKind(), QStringLiteral("key"));
    studio.setShowMoreKeyOptions(true);
    studio.setSelectedPart(P::key3);  // same inspector, options folded
    EXPECT_FALSE(studio.showMoreKeyOptions());
    EXPECT_EQ(studio.currentSelectedKey().role, QivletKeyRole::reject);

    studio.setSelectedPart(P::lightBar);
    EXPECT_EQ(studio.inspectorKind(), QStringLiteral("lightBar"));
    studio.setShowMoreLightBarOptions(true);
    studio.setSelectedPart(P::oledDisplay);
    EXPECT_FALSE(studio.showMoreLightBarOptions());
    EXPECT_EQ(studio.inspectorKind(), QStringLiteral("oled"));
    EXPECT_EQ(studio.inspectorTitle(), QStringLiteral("显示配置"));
    // With the display selected there is no key to return, and currentSelectedKey() falls back to
    // the voice key. Code that edits must therefore check the part first and not rely on this
    // value.
    EXPECT_EQ(studio.currentSelectedKey().role, QivletKeyRole::voice);

    // The light bar has two inspectors. On zv1 above it opened "lightBar"; after this switch the
    // same part opens "oceanLight".
    studio.setPreviewGenerationRaw(QStringLiteral("zv9"));
    studio.setSelectedPart(P::lightBar);
    EXPECT_EQ(studio.inspectorKind(), QStringLiteral("oceanLight"));
    studio.setSelectedPart(P::toggleSwitch);  // reachable by navigation on the second generation
    EXPECT_EQ(studio.inspectorKind(), QStringLiteral("lever"));
}

TEST_F(StudioInspectorTest, KeyBindingModeAndShortcutEditTheSelectedKeyOnly)
{
    auto& studio = makeStudio();
    studio.setSelectedPart(P::key2);  // approve: Return
    EXPECT_EQ(studio.selectedKeyBindingMode(), StudioKeyBinding::Mode::shortcut);
    // Seeding turns the shortcut's key into a press and a release: 0x28, the HID code for Return,
    // appears in a down step and then in an up step.
    studio.setSelectedKeyBindingMode(StudioKeyBinding::Mode::macro);
    const QList<MacroStep> macro = studio.currentSelectedKey().macro;
    ASSERT_EQ(macro.size(), 2);
    EXPECT_EQ(macro[0].action, MacroAction::downKey);
    EXPECT_EQ(macro[1].action, MacroAction::upKey);
    EXPECT_EQ(macro[0].param, 0x28);
    EXPECT_TRUE(studio.partIsDirty(P::key2));
    EXPECT_EQ(studio.dirtyPartsForCurrentMode(), QList<P>{P::key2});
    studio.setSelectedKeyBindingMode(StudioKeyBinding::Mode::shortcut);
    EXPECT_TRUE(studio.currentSelectedKey().macro.isEmpty());

    // The first mode's reject key seeds its own key, Escape, as every key does.
    studio.setSelectedPart(P::key3);
    // Going through shortcut first empties the macro, so the steps read below are freshly seeded
    // and not left from before. Their key is 0x29, the HID code for Escape.
    studio.setSelectedKeyBindingMode(StudioKeyBinding::Mode::shortcut);
    studio.setSelectedKeyBindingMode(StudioKeyBinding::Mode::macro);
    const QList<MacroStep> seeded = studio.currentSelectedKey().macro;
    ASSERT_EQ(seeded.size(), 2);
    EXPECT_EQ(seeded[0].action, MacroAction::downKey);
    EXPECT_EQ(seeded[0].param, 0x29);

    studio.setSelectedKeyShortcutBinding(ShortcutBinding({ShortcutModifier::command}, 0x04));
    EXPECT_EQ(studio.currentSelectedKey().shortcut.keyCode, 0x04);
    // With no key selected the edits are ignored.
    const QivletStudioDraft before = studio.studioDraft();
    studio.setSelectedPart(P::oledDisplay);
    studio.setSelectedKeyShortcutBinding(ShortcutBinding({}, 0x05));
    studio.setSelectedKeyBindingMode(StudioKeyBinding::Mode::macro);
    EXPECT_EQ(studio.studioDraft(), before);
}

// Without a keyboard a preview stays on screen and the message says so. With one, a single frame
// goes out.
TEST_F(StudioInspectorTest, PreviewSendsTheMappedEffectOnlyToAReadyKeyboard)
{
    setGeneration(QStringLiteral("zv1"));
    auto& studio = makeStudio();
    studio.previewLightEffectFor(IDEState::preToolUse);
    EXPECT_EQ(studio.syncStatusMessage(), QStringLiteral("已更新虚拟灯效预览；连接键盘后可预览到设备。"));

    sim.connected();
    auto& connected = makeStudio();
    // Connecting exchanges frames of its own. They are removed so that the exact comparison below
    // sees the preview frame alone.
    sim.keyboard.clearReceived();
    const LightEffectStyle mapped = connected.studioDraft().draft(connected.selectedMode()).lightBar.effect(IDEState::preToolUse);
    connected.setSelectedPart(P::lightBar);
    EXPECT_TRUE(connected.previewButtonEnabled());
    // No state is passed, and a new studio previews preToolUse. That is why the expected effect
    // was read from that state's mapping in the selected mode.
    connected.previewToKeyboard();
    sim.settle();
    EXPECT_FALSE(connected.isSyncing());
    // Comparing the full list also proves that nothing else was sent, neither a repeat nor a write
    // of the configuration.
    EXPECT_EQ(sim.keyboard.receivedFrames(),
              QList<QByteArray>{QivletCommand::previewLightEffect(LightEffectStyles::firmwareEffectByte(mapped))});
    EXPECT_EQ(connected.syncStatusMessage(),
              QStringLiteral("正在预览灯效：") + LightEffectStyles::title(mapped) + QStringLiteral("。"));
}
