/*
 * Checks how a key's binding, voice preset, description and press settings are edited. The plain
 * TEST cases call StudioKeyBinding and the voice preset tables with drafts they build themselves;
 * the edits come back as an optional draft, empty when no key part is selected. The fixture's
 * tests go through StudioKeyInspector, which keeps no key of its own but works on the part
 * selected in the studio, so changing the selection redirects the same inspector. Press settings
 * take another path: they are stored in the speech service and not in the draft.
 */
#include "DraftEdits.h"
#include "FakeStudioVoice.h"
#include "StudioFixture.h"

#include "studio/MacroSteps.h"
#include "studio/StudioKeyInspector.h"
#include "studio/StudioPartTable.h"
#include "studio/VoiceBindingHelp.h"

#include <QSignalSpy>

namespace {

using P = QivletStudioPart;
using V = VoicePreset;
using Mode = StudioKeyBinding::Mode;

// Supplies the studio with fake speech and cleanup services, which the press settings need. A test
// that wants the studio without them calls makeStudio() directly.
class StudioKeyInspectorTest : public StudioFixture {
protected:
    // Builds a new studio on each call, so a test calls it once and keeps the reference. Later
    // changes of part go through the studio, and the returned inspector follows them.
    StudioKeyInspector& inspector(P part = P::key1)
    {
        auto& studio = makeStudio(QivletStudioPresentation::embeddedClient, [this](QivletStudioViewModel::Services& s) {
            s.speech = &speech;
            s.textCleanup = &cleanup;
        });
        studio.setSelectedPart(part);
        return *studio.keyInspector();
    }
    // Reads the draft again at each call and returns a copy. A value saved before an edit
    // therefore stays as it was and can be compared with the key afterwards.
    QivletKeyDraft key() const { return studio->currentSelectedKey(); }

    // Must stay above speech: members are initialised in the order they are declared, and speech
    // is constructed with this log.
    VoiceLog log;
    FakeSpeech speech{log};
    SwitchedCleanup cleanup;
};

}  // namespace

// Covers the full cycle for each row: shortcut to macro, macro to macro, back to shortcut, and
// macro once more. The shortcut itself has to survive all of it, as the seeded steps are derived
// from its key.
TEST(StudioKeyBinding, BindingModeSeedsAFreshMacroAndShortcutDiscardsIt)
{
    // Two bytes per step, the action and then its parameter. "01 28 02 28" is therefore press
    // 0x28, release 0x28.
    const auto hex = [](const QList<MacroStep>& steps) { return MacroSteps::flattenedBytes(steps).toHex(' ').toStdString(); };
    struct Case {
        const char* what;
        QivletModeSlot mode;
        P part;
        quint8 keyCode;  // the shortcut's key before the switch
        const char* bytes;
    };
    // The seeded key is the shortcut's own: 0x2A gives "01 2a 02 2a". With no key code, 0, there
    // is nothing to press and the seed uses 0x28, Enter, instead.
    const Case cases[] = {
        {"approve with Enter", QivletModeSlot::mode0, P::key2, 0x28, "01 28 02 28"},
        {"submit with Enter", QivletModeSlot::mode2, P::key4, 0x28, "01 28 02 28"},
        {"no key code", QivletModeSlot::mode3, P::key2, 0, "01 28 02 28"},
        {"reject of another mode", QivletModeSlot::mode1, P::key3, 0x2A, "01 2a 02 2a"},
        {"reject of the first mode", QivletModeSlot::mode0, P::key3, 0x29, "01 29 02 29"},
    };
    for (const Case& c : cases) {
        // Dereferenced without a check, so the table may hold key parts only. Another part has no
        // role, and reading the empty optional would be undefined.
        const QivletKeyRole role = *StudioPartTable::keyRole(c.part);
        const QivletStudioDraft start =
            withKey(QivletStudioDraft::defaultDraft(), c.mode, role, [&](QivletKeyDraft& k) {
                // An empty macro forces the seeding to run. The Shift added on the next line shows
                // two things: it stays in the shortcut, and it does not turn into extra macro
                // steps.
                k.macro.clear();
                k.shortcut = ShortcutBinding({ShortcutModifier::shift}, c.keyCode);
            });
        const auto seeded = StudioKeyBinding(start, c.mode, c.part).withBindingMode(Mode::macro);
        ASSERT_TRUE(seeded) << c.what;
        const QivletKeyDraft key = seeded->draft(c.mode).key(role);
        EXPECT_EQ(hex(key.macro), c.bytes) << c.what;
        EXPECT_EQ(key.shortcut, ShortcutBinding({ShortcutModifier::shift}, c.keyCode)) << c.what;
        // Steps are told apart by id, and new ids alone make a key dirty. The set checks that no
        // id was taken over from the built-in steps, and its size equals the number of steps only
        // if no two of them share one.
        QSet<QUuid> ids;
        for (const MacroStep& step : key.macro)
            ids << step.id;
        for (const MacroStep& step : QivletModeDraft::claudeNoMacroSteps())
            EXPECT_FALSE(ids.contains(step.id)) << c.what;
        EXPECT_EQ(ids.size(), key.macro.size()) << c.what;

        // A macro with steps stays; back to the shortcut empties it; macro again seeds anew.
        EXPECT_EQ(StudioKeyBinding(*seeded, c.mode, c.part).withBindingMode(Mode::macro), seeded) << c.what;
        const auto cleared = StudioKeyBinding(*seeded, c.mode, c.part).withBindingMode(Mode::shortcut);
        EXPECT_TRUE(cleared->draft(c.mode).key(role).macro.isEmpty()) << c.what;
        EXPECT_EQ(cleared->draft(c.mode).key(role).shortcut, key.shortcut) << c.what;
        // Seeding a second time gives the same bytes under new ids. The discarded macro is not
        // brought back.
        const auto again = StudioKeyBinding(*cleared, c.mode, c.part).withBindingMode(Mode::macro);
        const QList<MacroStep> reseeded = again->draft(c.mode).key(role).macro;
        EXPECT_EQ(hex(reseeded), c.bytes) << c.what;
        EXPECT_NE(reseeded.first().id, key.macro.first().id) << c.what;
    }

    // With no key part selected every edit gives nothing.
    const QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
    // The display part has no key role. All three edits then return an empty optional rather than
    // an unchanged draft, so a caller can tell that there is nothing to store.
    const StudioKeyBinding none(draft, QivletModeSlot::mode0, P::oledDisplay);
    EXPECT_FALSE(none.withBindingMode(Mode::macro));
    EXPECT_FALSE(none.withDescription(QStringLiteral("x")));
    EXPECT_FALSE(none.withVoicePreset(V::typeless));
}

// Older or app-specific presets may still be stored, but the picker offers three choices.
// effective() maps the stored value onto one of those, and the lock and the help title follow the
// mapped value, while the summary and the trigger key follow the stored one.
TEST(VoicePresets, EffectivePresetLockLabelsAndTriggers)
{
    struct Case {
        std::optional<V> stored;
        V effective;
        const char* summary;
        std::optional<quint8> trigger;
    };
    // wechat and doubao show the difference: both are effectively typeless, yet their triggers are
    // 0x6E and 0x6D, the HID codes for F19 and F18. codex counts as custom and so is unlocked, but
    // still has a trigger. custom has none, which is why choosing it leaves the current key alone.
    const Case cases[] = {
        {V::macOSNative, V::macOSNative, "本机语音转写", 0x6D},
        {V::claudeCode, V::macOSNative, "本机语音转写", 0x6D},
        {V::kimiCode, V::macOSNative, "本机语音转写", 0x6D},
        {V::typeless, V::typeless, "按住 F20", 0x6E},
        {V::wechat, V::typeless, "微信语音", 0x6E},
        {V::doubao, V::typeless, "豆包输入法", 0x6D},
        {V::codex, V::custom, "Codex", 0x6D},
        {V::custom, V::custom, "自定义快捷键", std::nullopt},
        {std::nullopt, V::custom, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string name = c.stored ? VoicePresets::rawValue(*c.stored).toStdString() : "none";
        EXPECT_EQ(VoicePresets::effective(c.stored), c.effective) << name;
        QivletKeyDraft voice;
        // 0x04 is the HID code for the letter A. With no preset stored, the summary falls back to
        // the shortcut and reads "A".
        voice.shortcut = ShortcutBinding({}, 0x04);
        voice.voicePreset = c.stored;
        // The draft's role is not set here, so the lock also relies on a new QivletKeyDraft being
        // a voice key. The copy below changes just the role and must come out unlocked.
        EXPECT_EQ(StudioKeyBinding::isBindingModeLocked(voice), c.effective != V::custom) << name;
        // The summary names the stored preset, the help title the effective one.
        EXPECT_EQ(voice.displaySummary(), c.summary ? QString::fromUtf8(c.summary) : QStringLiteral("A")) << name;
        EXPECT_EQ(VoiceBindingHelp::title(c.effective), QStringLiteral("绑定说明 · ") + VoicePresets::label(c.effective));
        // A key without a stored preset has no value to look up, so the last row skips this check.
        if (c.stored) {
            EXPECT_EQ(VoicePresets::triggerKeyCode(*c.stored), c.trigger) << name;
        }
        // The other roles are never locked.
        QivletKeyDraft approve = voice;
        approve.role = QivletKeyRole::approve;
        EXPECT_FALSE(StudioKeyBinding::isBindingModeLocked(approve)) << name;
    }
    EXPECT_EQ(VoiceBindingHelp::title(V::doubao), QStringLiteral("绑定说明 · 按住 F20"));
}

// The lines are compared in full and in order. All three choices share the two opening lines and
// the one on what the binding decides. The closing line about fixed single keys belongs to the two
// presets, so custom has six lines and they have seven.
TEST(VoiceBindingHelp, LinesOfTheThreeChoices)
{
    const QString first = QStringLiteral("短按：按一下开始，再按一下结束。");
    const QString second = QStringLiteral("长按：按住录音，松手即发送（见下方「更多设置」）。");
    const QString decides = QStringLiteral("绑定方法决定按下语音键时发给系统的 HID / 宏；写入键盘后生效。");
    const QString fixed = QStringLiteral("预设固定使用单键绑定，不可录制宏。");
    EXPECT_EQ(VoiceBindingHelp::lines(V::macOSNative),
              (QStringList{first, second, QStringLiteral("当前输入方式：本机语音转写"),
                           QStringLiteral("调用本机语音转写，识别完成后以 Ctrl+V（终端里 Ctrl+Shift+V）写回当前光标位置。适合 Claude Code、Kimi Code、Codex 等 CLI 终端及任意输入框。按一次开始，再按一次结束。"),
                           decides, QStringLiteral("默认触发键为 F18；请确保麦克风可用、语音识别已就绪。"), fixed}));
    EXPECT_EQ(VoiceBindingHelp::lines(V::typeless),
              (QStringList{first, second, QStringLiteral("当前输入方式：按住 F20"),
                           QStringLiteral("预设对应快捷键：语音应用内把按住说话的键设为 F20。本 Studio 使用 F19 作为触发键；按下后向系统注入「按住 F20」。旧版 F18 仍会兼容监听。X11 下无需另行授权。"),
                           decides, QStringLiteral("默认触发键为 F19（按住 F20 路由）。"), fixed}));
    EXPECT_EQ(VoiceBindingHelp::lines(V::custom),
              (QStringList{first, second, QStringLiteral("当前输入方式：自定义快捷键"),
                           QStringLiteral("直接自己指定底层快捷键。"), decides,
                           QStringLiteral("可自由指定单键 / 组合键，或录制固件宏。")}));
}

// The limit of twenty counts characters as a reader sees them, not UTF-16 units. Text is cut there
// and otherwise stored as typed, with its outer spaces and non-ASCII letters; those letters just
// raise the note.
TEST_F(StudioKeyInspectorTest, DescriptionKeepsTwentyCharactersAsTyped)
{
    auto& keys = inspector(P::key2);
    struct Case {
        QString typed;
        QString stored;
        bool note;
    };
    // Three emoji joined by zero-width joiners: eight UTF-16 units but one visible character.
    // Together with the 19 letters a to s it fills the limit, so t and the rest are cut.
    const QString family = QStringLiteral("👨‍👩‍👧");
    // A plain e followed by a combining accent, two units for one character. Of 21 repeats 20 are
    // kept, which is 40 units. A cut by units would keep ten.
    const QString combined = QStringLiteral("e\u0301");
    const Case cases[] = {
        {QStringLiteral("abcdefghijklmnopqrstuvwxy"), QStringLiteral("abcdefghijklmnopqrst"), false},
        {family + QStringLiteral("abcdefghijklmnopqrstuvw"), family + QStringLiteral("abcdefghijklmnopqrs"), true},
        {combined.repeated(21), combined.repeated(20), true},
        {QStringLiteral("  Café  "), QStringLiteral("  Café  "), true},
        {QStringLiteral("  Caf  "), QStringLiteral("  Caf  "), false},
        {QString(), QString(), false},
    };
    for (const Case& c : cases) {
        keys.setDescription(c.typed);
        EXPECT_EQ(key().description, c.stored) << c.typed.toStdString();
        EXPECT_EQ(keys.description(), c.stored);
        EXPECT_EQ(keys.showsNonASCIINote(), c.note) << c.typed.toStdString();
    }
    // The edits above went to key2. The voice key must still have its default, which a write to
    // the wrong role would have changed.
    EXPECT_EQ(studio->studioDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::voice).description,
              QStringLiteral("Record"));

    // Nothing changes while no key part is selected.
    const QivletStudioDraft before = studio->studioDraft();
    // The inspector stays in use while its studio has no key selected. Both setters have to do
    // nothing then, and comparing the whole draft shows that no other key was hit either.
    studio->setSelectedPart(P::oledDisplay);
    keys.setDescription(QStringLiteral("Other"));
    keys.applyVoicePreset(V::typeless);
    EXPECT_EQ(studio->studioDraft(), before);
}

// Applying a preset touches several fields of the key at once. It sets the preset and its bare
// trigger key and fills the description if that is empty; an existing description and the macro
// are left alone.
TEST_F(StudioKeyInspectorTest, PresetRewritesTheTriggerAndFillsAnEmptyDescription)
{
    auto& keys = inspector();
    QSignalSpy changed(&keys, &StudioKeyInspector::changed);
    // Emptied on purpose: the voice key starts as "Record", and without this step the check below
    // could not tell a filled description from an untouched one.
    keys.setDescription(QString());
    keys.setVoicePresetText(QStringLiteral("typeless"));
    EXPECT_EQ(key().voicePreset, V::typeless);
    EXPECT_EQ(key().shortcut, ShortcutBinding({}, 0x6E));
    EXPECT_EQ(key().description, QStringLiteral("Record"));
    EXPECT_EQ(keys.voicePresetText(), QStringLiteral("typeless"));
    // The position in voicePresetOptions(), whose order is checked at the end of this test. Moving
    // an option there changes this index.
    EXPECT_EQ(keys.voicePresetIndex(), 1);
    EXPECT_TRUE(keys.isBindingModeLocked());
    EXPECT_TRUE(keys.showsPresetNote());
    // A lower bound, since two edits were made and one edit may signal more than once.
    EXPECT_GE(changed.count(), 2);

    // A description is kept; modifiers go; the macro stays.
    keys.setDescription(QStringLiteral("Talk"));
    // The key is locked by its preset at this point, yet both edits through the studio take
    // effect. The lock is something the inspector reports; these setters do not enforce it.
    studio->setSelectedKeyShortcutBinding(ShortcutBinding({ShortcutModifier::command, ShortcutModifier::shift}, 0x04));
    studio->setSelectedKeyBindingMode(Mode::macro);
    const QList<MacroStep> macro = key().macro;
    ASSERT_EQ(macro.size(), 2);
    keys.applyVoicePreset(V::macOSNative);
    EXPECT_EQ(key().voicePreset, V::macOSNative);
    EXPECT_EQ(key().shortcut, ShortcutBinding({}, 0x6D));
    EXPECT_EQ(key().description, QStringLiteral("Talk"));
    EXPECT_EQ(key().macro, macro);
    // The key now has a preset and a macro together. The kind text goes by the macro, so it says
    // macro although the binding mode is locked.
    EXPECT_EQ(keys.bindingKindText(), QStringLiteral("固件宏"));
    EXPECT_TRUE(keys.isBindingModeLocked());

    // Custom keeps the trigger key and unlocks.
    keys.applyVoicePreset(V::typeless);
    keys.applyVoicePreset(V::custom);
    EXPECT_EQ(key().voicePreset, V::custom);
    // 0x6E is left from the typeless preset applied just before. Custom brings no trigger of its
    // own and would otherwise leave the key without one.
    EXPECT_EQ(key().shortcut, ShortcutBinding({}, 0x6E));
    EXPECT_FALSE(keys.isBindingModeLocked());
    EXPECT_FALSE(keys.showsPresetNote());
    EXPECT_EQ(keys.bindingHelpLines().size(), 6);
    studio->setSelectedKeyBindingMode(Mode::shortcut);
    EXPECT_EQ(keys.bindingKindText(), QStringLiteral("底层 HID"));

    // A stored wechat reads as 按住 F20 in the picker and help, as itself in the summary.
    studio->setStudioDraft(withKey(studio->studioDraft(), QivletModeSlot::mode0, QivletKeyRole::voice,
                                   [](QivletKeyDraft& k) { k.voicePreset = V::wechat; }));
    EXPECT_EQ(keys.voicePresetText(), QStringLiteral("typeless"));
    EXPECT_EQ(keys.bindingHelpTitle(), QStringLiteral("绑定说明 · 按住 F20"));
    EXPECT_EQ(keys.summary(), QStringLiteral("微信语音"));
    EXPECT_EQ(keys.bindingHelpLines().size(), 7);
    // Showing the stored preset as another choice must not rewrite it. The draft still holds
    // wechat after all the reads above.
    EXPECT_EQ(key().voicePreset, V::wechat);

    QStringList texts;
    for (const QVariant& option : StudioKeyInspector::voicePresetOptions())
        texts << option.toMap().value(QStringLiteral("text")).toString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("本机语音转写"), QStringLiteral("按住 F20"), QStringLiteral("自定义快捷键")}));
}

// One inspector is used for both kinds of key. Its answers change with the selected part and with
// the binding mode, without it being fetched again.
TEST_F(StudioKeyInspectorTest, CardsOfTheVoiceKeyAndTheOthers)
{
    auto& keys = inspector();
    EXPECT_TRUE(keys.isVoiceKey());
    EXPECT_EQ(keys.moreOptionsSubtitle(), QStringLiteral("长按与 QivType"));
    studio->setSelectedPart(P::key3);
    EXPECT_FALSE(keys.isVoiceKey());
    EXPECT_FALSE(keys.isBindingModeLocked());
    EXPECT_EQ(keys.moreOptionsSubtitle(), QStringLiteral("长按（固件预留）"));
    EXPECT_EQ(keys.bindingKindText(), QStringLiteral("底层 HID"));  // the first mode's reject key: Escape
    studio->setSelectedKeyBindingMode(StudioKeyBinding::Mode::macro);
    EXPECT_EQ(keys.bindingKindText(), QStringLiteral("固件宏"));
}

// Changes can come from the inspector or straight from a service, and both have to show. The
// cleanup switch governs whether the settings apply, not what is stored.
TEST_F(StudioKeyInspectorTest, PressSettingsFollowTheServiceAndTheMasterSwitch)
{
    auto& keys = inspector();
    QSignalSpy settings(&keys, &StudioKeyInspector::pressSettingsChanged);
    EXPECT_TRUE(keys.hasPressSettings());
    EXPECT_FALSE(keys.isCleanupEnabled());
    EXPECT_EQ(keys.cleanupOffNote(), QStringLiteral("（总开关已关闭）"));
    EXPECT_TRUE(keys.shortPressQivTypeEnabled());  // stored values show while switched off
    EXPECT_EQ(keys.longPressThresholdText(), QStringLiteral("500 ms"));

    cleanup.setIsEnabled(true);
    EXPECT_TRUE(keys.isCleanupEnabled());
    EXPECT_EQ(keys.cleanupOffNote(), QString());
    keys.setShortPressQivTypeEnabled(false);
    keys.setLongPressQivTypeEnabled(true);
    EXPECT_FALSE(speech.shortPress);
    EXPECT_TRUE(speech.longPress);
    // One signal from the cleanup switch and one from each of the two setters. The switch was
    // changed on the service itself, so the inspector has to listen to it.
    EXPECT_EQ(settings.count(), 3);

    struct Slide {
        double position;
        int stored;
    };
    // Positions snap to steps of 50 and stay within 200 to 1000. 512.7 is nearer to 500 and 537.5
    // nearer to 550. 199 and -5 end at 200, and 4000 ends at 1000.
    for (const Slide& s : {Slide{650, 650}, Slide{512.7, 500}, Slide{537.5, 550}, Slide{199, 200}, Slide{1000.9, 1000},
                           Slide{4000, 1000}, Slide{-5, 200}}) {
        keys.setLongPressThresholdFromSlider(s.position);
        EXPECT_EQ(speech.thresholdMs, s.stored) << s.position;
        EXPECT_EQ(keys.longPressThresholdText(), QString::number(s.stored) + QStringLiteral(" ms"));
    }
    // The text shows what the service holds.
    speech.setLongPressThresholdMs(725);
    EXPECT_EQ(keys.longPressThresholdText(), QStringLiteral("725 ms"));
}

// The speech service is optional. Without it the setters must be harmless to call, and the
// threshold reads as 0 with an empty text, so that no made-up value is shown.
TEST_F(StudioKeyInspectorTest, WithoutASpeechServiceThereAreNoPressSettings)
{
    auto& studio = makeStudio();
    StudioKeyInspector& keys = *studio.keyInspector();
    EXPECT_FALSE(keys.hasPressSettings());
    EXPECT_FALSE(keys.isCleanupEnabled());
    keys.setLongPressThresholdFromSlider(700);
    keys.setShortPressQivTypeEnabled(true);
    EXPECT_EQ(keys.longPressThresholdMs(), 0);
    EXPECT_EQ(keys.longPressThresholdText(), QString());
}
