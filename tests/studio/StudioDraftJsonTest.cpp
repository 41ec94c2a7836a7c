/*
 * Fixes the JSON form of the studio's draft and the lookups on it. A configuration is a list of
 * modes, each with keys, a display and a light bar, and each level reads its own object and hands
 * errors upward. Some gaps are filled in while reading, such as a missing display, a short list of
 * light mappings or an unknown light state, while other errors reject the whole configuration.
 * Lists may hold duplicates or lack entries, so the accessors must cope with both. The small
 * tables of effects, parts and voice presets that the draft relies on are checked as well.
 */
#include "fixtures/ShareFolder.h"
#include "foundation/Json.h"
#include "keyboard/LightEffectStyle.h"
#include "studio/ContainsNonASCII.h"
#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioPart.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that does not parse gives an empty object, so a typing error in a test's JSON looks like
// missing fields and not like a parse error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Writes the mappings as "state:effect" in stored order, for example "1:comet 1:scanBar", so that
// order and duplicates can be compared along with the values.
QString states(const QivletLightBarDraft& bar)
{
    QStringList list;
    for (const QivletLightStateDraft& m : bar.stateMappings)
        list << QString::number(IDEStates::rawValue(m.state)) + QLatin1Char(':') + LightEffectStyles::rawValue(m.effect);
    return list.join(QLatin1Char(' '));
}

// A compact valid configuration, for round trips and for the rejections below.
const char* const kOneMode =
    R"({"modes":[{"mode":3,"keys":[{"role":0,"shortcut":{"modifiers":["shift","control"],"keyCode":4},)"
    R"("macro":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","action":1,"param":81}],"description":"Go","voicePreset":"wechat"}],)"
    R"("oled":{"localAssetPath":"/home/u/pic.gif","statusLine":"s","framesPerSecond":24},)"
    R"("lightBar":{"stateMappings":[{"state":1,"effect":"comet"}],"brightness":80}}]})";

}  // namespace

TEST(StudioEnumerations, EffectBytesPartsAndPresets)
{
    QStringList bytes;
    // The bytes are collected in the order of allCases, which is not numeric: the second effect
    // has byte 06. Each value from 00 to 10 hexadecimal appears once, so reordering the effects or
    // giving two the same byte breaks the expected text.
    for (LightEffectStyle effect : LightEffectStyles::allCases) {
        bytes << QStringLiteral("%1").arg(LightEffectStyles::firmwareEffectByte(effect), 2, 16, QLatin1Char('0'));
        EXPECT_EQ(LightEffectStyles::fromRawValue(LightEffectStyles::rawValue(effect)), effect);
    }
    EXPECT_EQ(bytes.join(QLatin1Char(' ')), QStringLiteral("00 06 01 05 02 03 04 07 08 09 0a 0b 0c 0d 0e 0f 10"));
    EXPECT_EQ(LightEffectStyles::title(LightEffectStyle::rainbowWaveSlow), QStringLiteral("彩虹慢波浪"));
    EXPECT_EQ(LightEffectStyles::rawValue(LightEffectStyle::approvalWait), QStringLiteral("approvalWait"));

    using P = QivletStudioPart;
    // The two generations share the first six parts and differ only in the last one, the toggle
    // switch or the magnetic port.
    EXPECT_EQ(QivletStudioParts::visibleParts(DeviceGeneration::zv1),
              (QList<P>{P::lightBar, P::oledDisplay, P::key1, P::key2, P::key3, P::key4, P::toggleSwitch}));
    EXPECT_EQ(QivletStudioParts::visibleParts(DeviceGeneration::zv2),
              (QList<P>{P::lightBar, P::oledDisplay, P::key1, P::key2, P::key3, P::key4, P::magneticPort}));
    EXPECT_EQ(QivletStudioParts::fromRawValue(u"magneticPort"), P::magneticPort);
    EXPECT_EQ(QivletStudioParts::rawValue(P::oledDisplay), QStringLiteral("oledDisplay"));

    int native = 0;
    // Adds each bool as 0 or 1 and so counts the presets of the family. A new preset that joins it
    // changes the total of 3.
    for (VoicePreset preset : VoicePresets::allCases)
        native += VoicePresets::isMacOSNativeFamily(preset);
    EXPECT_EQ(native, 3);
    EXPECT_TRUE(VoicePresets::isMacOSNativeFamily(VoicePreset::kimiCode));
    EXPECT_FALSE(VoicePresets::isMacOSNativeFamily(VoicePreset::codex));
}

TEST(StudioDraftJson, LightStateNeverFailsOnItsState)
{
    struct Case { const char* json; IDEState state; };
    // A state may be a number or one of several names, and different names can mean the same
    // state: 1 and "waitingApproval" are both permissionRequest. Whatever is not recognised
    // becomes notification. The fraction 2.5 does too; it is not cut down to 2, which would be
    // postToolUse.
    const Case cases[] = {
        {R"({"state":1,"effect":"off"})", IDEState::permissionRequest},
        {R"({"state":8,"effect":"off"})", IDEState::sessionEnd},
        {R"({"state":"waitingApproval","effect":"off"})", IDEState::permissionRequest},
        {R"({"state":"aiRunning","effect":"off"})", IDEState::preToolUse},
        {R"({"state":"stopped","effect":"off"})", IDEState::stop},
        {R"({"state":"taskCompleted","effect":"off"})", IDEState::taskCompleted},
        {R"({"state":9,"effect":"off"})", IDEState::notification},
        {R"({"state":2.5,"effect":"off"})", IDEState::notification},
        {R"({"state":"notification","effect":"off"})", IDEState::notification},
        {R"({"state":null,"effect":"off"})", IDEState::notification},
        {R"({"effect":"off"})", IDEState::notification},
    };
    for (const Case& c : cases) {
        const auto read = QivletLightStateDraft::fromJson(object(c.json));
        ASSERT_TRUE(read) << c.json;
        EXPECT_EQ(read->state, c.state) << c.json;
    }
    // Only the state is forgiving. An unknown or missing effect makes the whole mapping fail.
    EXPECT_FALSE(QivletLightStateDraft::fromJson(object(R"({"state":1,"effect":"disco"})")));
    EXPECT_FALSE(QivletLightStateDraft::fromJson(object(R"({"state":1})")));
}

// A list of up to eight mappings is completed: each state from 0 to 8 that it lacks gets its
// default effect, and the result is sorted by state. With states 5 and 1 given, seven defaults are
// added. Entries for the same state all stay, in their given order, so two of state 1 lead to ten
// mappings. A list of nine or more is kept exactly as read, even if states are missing or out of
// order. Brightness is held to 1 to 100 and is 35 when absent.
TEST(StudioDraftJson, LightBarIsCompletedUpToEightMappings)
{
    struct Case { const char* what; const char* json; const char* mappings; int brightness; };
    // The checks after the loop pick cases[2] and cases[3] by position, so new cases belong at the
    // end.
    const Case cases[] = {
        {"states 5 and 1", R"({"stateMappings":[{"state":5,"effect":"comet"},{"state":1,"effect":"scanBar"}]})",
         "0:pulseCenter 1:scanBar 2:successSweep 3:singleMove 4:rainbowWave 5:comet 6:successSweep 7:breathing 8:off", 35},
        {"two of state 1", R"({"stateMappings":[{"state":1,"effect":"comet"},{"state":1,"effect":"scanBar"}],"brightness":0})",
         "0:pulseCenter 1:comet 1:scanBar 2:successSweep 3:singleMove 4:rainbowWave 5:middleLight 6:successSweep 7:breathing 8:off", 1},
        {"empty", R"({"stateMappings":[],"brightness":250})",
         "0:pulseCenter 1:approvalWait 2:successSweep 3:singleMove 4:rainbowWave 5:middleLight 6:successSweep 7:breathing 8:off", 100},
        {"nine of state 2", R"({"stateMappings":[{"state":2,"effect":"comet"},{"state":2,"effect":"off"},)"
                            R"({"state":2,"effect":"off"},{"state":2,"effect":"off"},{"state":2,"effect":"off"},)"
                            R"({"state":2,"effect":"off"},{"state":2,"effect":"off"},{"state":2,"effect":"off"},)"
                            R"({"state":2,"effect":"off"}],"brightness":50})",
         "2:comet 2:off 2:off 2:off 2:off 2:off 2:off 2:off 2:off", 50},
        {"nine out of order", R"({"stateMappings":[{"state":8,"effect":"comet"},{"state":7,"effect":"off"},)"
                              R"({"state":6,"effect":"off"},{"state":5,"effect":"off"},{"state":4,"effect":"off"},)"
                              R"({"state":3,"effect":"off"},{"state":2,"effect":"off"},{"state":1,"effect":"off"},)"
                              R"({"state":1,"effect":"comet"}]})",
         "8:comet 7:off 6:off 5:off 4:off 3:off 2:off 1:off 1:comet", 35},
    };
    for (const Case& c : cases) {
        const auto bar = QivletLightBarDraft::fromJson(object(c.json));
        ASSERT_TRUE(bar) << c.what;
        EXPECT_EQ(states(*bar), QString::fromLatin1(c.mappings)) << c.what;
        EXPECT_EQ(bar->brightness, c.brightness) << c.what;
    }

    const auto nine = QivletLightBarDraft::fromJson(object(cases[3].json));
    // The list holds state 2 nine times, first with comet and then with off. The first entry
    // decides, so the answer is comet.
    EXPECT_EQ(nine->effect(IDEState::postToolUse), LightEffectStyle::comet);
    // A state without any mapping, here stop, still gets an answer: its default effect.
    EXPECT_EQ(nine->effect(IDEState::stop), LightEffectStyle::singleMove);
    EXPECT_EQ(QivletLightBarDraft::fromJson(object(cases[2].json))->stateMappings, QivletLightBarDraft::defaultMappings());
}

// A whole number outside 1 to 30 is moved to the nearer end, and a missing or null rate becomes
// 12. A rate with a fraction is an error instead, as the strict cases below show. A null path
// counts the same as an absent one.
TEST(StudioDraftJson, DisplayFramesPerSecondAndOptionalPath)
{
    struct Case { const char* json; int fps; };
    const Case cases[] = {
        {R"({"statusLine":"x","framesPerSecond":0})", 1},
        {R"({"statusLine":"x","framesPerSecond":60})", 30},
        {R"({"statusLine":"x","framesPerSecond":-4})", 1},
        {R"({"statusLine":"x"})", 12},
        {R"({"statusLine":"x","framesPerSecond":null,"localAssetPath":null})", 12},
    };
    for (const Case& c : cases) {
        const auto oled = QivletOLEDDraft::fromJson(object(c.json));
        ASSERT_TRUE(oled) << c.json;
        EXPECT_EQ(oled->framesPerSecond, c.fps) << c.json;
        EXPECT_FALSE(oled->localAssetPath) << c.json;
    }
}

TEST(StudioDraftJson, MissingDisplayAndLightBarComeFromTheSlot)
{
    // Slot 3 is listed before slot 0 on purpose: below, modes[0] is slot 3 and modes[1] is slot 0.
    // The order of the file is kept, and the defaults must follow the slot number and not the
    // position.
    const QByteArray json = R"({"modes":[{"mode":3,"keys":[]},{"mode":0,"keys":[]}]})";
    {
        // This block ends before the second share folder is made, so the two never exist at the
        // same time. Here slot 0 gets no default path, though its status line is filled in all the
        // same.
        ShareFolder share(false);
        const auto draft = QivletStudioDraft::fromJsonBytes(json);
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->modes[0].oled.statusLine, QStringLiteral("自定义模式。"));
        EXPECT_FALSE(draft->modes[0].oled.localAssetPath);
        EXPECT_FALSE(draft->modes[1].oled.localAssetPath);
        EXPECT_EQ(draft->modes[1].oled.statusLine, QStringLiteral("Claude Code · 权限 ↵ / Esc。"));
        EXPECT_EQ(draft->modes[1].lightBar, QivletLightBarDraft::defaultLightBar());
        EXPECT_TRUE(draft->modes[1].keys.isEmpty());  // missing keys are not added on reading
    }
    ShareFolder share(true);
    const auto draft = QivletStudioDraft::fromJsonBytes(json);
    // The same bytes now give slot 0 a path inside the share folder. The default is looked up
    // while reading, so the result depends on the share folder as well as on the JSON.
    EXPECT_EQ(draft->modes[1].oled.localAssetPath, share.animation(QStringLiteral("claude_0.gif")));
    // Slot 3 has no factory animation, so its path stays empty with either folder.
    EXPECT_FALSE(draft->modes[0].oled.localAssetPath);
}

TEST(StudioDraftJson, StrictReadingRejectsTheWholeConfiguration)
{
    // The unchanged text must be readable first; otherwise every case below would be rejected for
    // a reason other than its own change.
    ASSERT_TRUE(QivletStudioDraft::fromJsonBytes(kOneMode));
    // Each replaces one part of the valid configuration above.
    struct Case { const char* what; const char* from; const char* to; };
    // A case gives the text to look for and its replacement. Misspelling a field's name, as in
    // "keyz", makes the field missing while the JSON stays well formed. Limits are tried just past
    // their end: slot 4, role 4 and key code 256.
    const Case cases[] = {
        {"slot outside 0-3", R"("mode":3)", R"("mode":4)"},
        {"slot as text", R"("mode":3)", R"("mode":"3")"},
        {"slot with a fraction", R"("mode":3)", R"("mode":3.5)"},
        {"keys missing", R"("keys")", R"("keyz")"},
        {"role outside 0-3", R"("role":0)", R"("role":4)"},
        {"role missing", R"("role":0)", R"("rolle":0)"},
        {"shortcut missing", R"("shortcut")", R"("shortkut")"},
        {"unknown modifier", R"("shift")", R"("alt")"},
        {"key code beyond a byte", R"("keyCode":4)", R"("keyCode":256)"},
        {"description missing", R"("description")", R"("label")"},
        {"description null", R"("description":"Go")", R"("description":null)"},
        {"description not text", R"("description":"Go")", R"("description":5)"},
        {"unknown voice preset", R"("wechat")", R"("siri")"},
        {"macro not a list", R"("macro":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","action":1,"param":81}])", R"("macro":{})"},
        {"macro action 5", R"("action":1)", R"("action":5)"},
        {"macro id not a UUID", R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E")", R"("id":"step-1")"},
        {"status line missing", R"("statusLine")", R"("status")"},
        {"path not text", R"("localAssetPath":"/home/u/pic.gif")", R"("localAssetPath":7)"},
        {"frame rate with a fraction", R"("framesPerSecond":24)", R"("framesPerSecond":24.5)"},
        {"brightness as text", R"("brightness":80)", R"("brightness":"80")"},
        {"mappings missing", R"("stateMappings")", R"("mappings")"},
        {"unknown effect", R"("comet")", R"("disco")"},
        {"modes not a list", R"({"modes":[)", R"({"modes":{"x":)"},
        {"not JSON", R"("modes")", R"(modes)"},
    };
    for (const Case& c : cases) {
        QByteArray json(kOneMode);
        // Catches a case whose text no longer occurs in the configuration. The replacement would
        // then change nothing, and the valid text would be read instead.
        ASSERT_TRUE(json.contains(c.from)) << c.what;
        // Every occurrence is replaced, so the searched text has to be specific: "mode":3 with its
        // quotes does not touch "modes".
        json.replace(c.from, c.to);
        // Declared inside the loop so that a message left by one case cannot pass for the message
        // of the next.
        QString error;
        EXPECT_FALSE(QivletStudioDraft::fromJsonBytes(json, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }

    QByteArray badEffect(kOneMode);
    QString error;
    QivletStudioDraft::fromJsonBytes(badEffect.replace("comet", "disco"), &error);
    // Each level puts its own place in front of the message from below, so the text leads from the
    // mode through the light bar to the mapping. The indexes are positions in the lists, not slot
    // or state numbers: this mode is modes[0] although its slot is 3.
    EXPECT_EQ(error, QStringLiteral("modes[0]: lightBar: stateMappings[0]: light state \"effect\" is missing or not a light effect"));
}

TEST(StudioDraftJson, RoundTripsKeepEveryField)
{
    const auto read = QivletStudioDraft::fromJsonBytes(kOneMode);
    ASSERT_TRUE(read);
    // The modifiers keep the order of the file, shift before control, rather than being sorted.
    EXPECT_EQ(read->modes[0].keys[0].shortcut.modifiers,
              (QList<ShortcutModifier>{ShortcutModifier::shift, ShortcutModifier::control}));
    EXPECT_EQ(read->modes[0].keys[0].voicePreset, VoicePreset::wechat);
    // The comparison is between optionals. As read is known to hold a value, a second reading that
    // fails counts as unequal.
    EXPECT_EQ(QivletStudioDraft::fromJsonBytes(read->toJsonBytes()), read);

    // Duplicates and a ten-mapping light bar survive as they are.
    QivletStudioDraft odd = QivletStudioDraft::defaultDraft();
    // Gives the draft two entries for one slot. Reading must neither merge nor drop them.
    odd.modes.append(odd.modes[1]);
    // Nine default mappings and this one make ten. That is past the eight up to which a list is
    // completed, so reading leaves the order alone and the added entry stays last.
    odd.modes[0].lightBar.stateMappings.append({IDEState::stop, LightEffectStyle::comet});
    odd.modes[2].keys[0].voicePreset.reset();
    odd.modes[2].oled.localAssetPath.reset();
    const auto back = QivletStudioDraft::fromJsonBytes(odd.toJsonBytes());
    // An empty optional never equals a draft, so this also fails if the text cannot be read back
    // at all.
    EXPECT_EQ(back, odd);

    const QJsonObject key = odd.modes[2].keys[0].toJson();
    // An unset option is left out of the JSON instead of being written as null.
    EXPECT_FALSE(key.contains(QStringLiteral("voicePreset")));
    EXPECT_FALSE(odd.modes[2].oled.toJson().contains(QStringLiteral("localAssetPath")));
    EXPECT_TRUE(key.value(QStringLiteral("macro")).isArray());
}

// Duplicates and gaps follow one rule for modes and keys alike. Reading returns a copy of the
// first match, or the default if there is none, and leaves the list alone. Changes reach the draft
// only through updateMode() or updateKey(), which replace the first match or append when there is
// none.
TEST(StudioDraftAccessors, FirstEntryWinsAndMissingEntriesAreAppended)
{
    QivletStudioDraft draft;
    draft.modes = {QivletModeDraft::defaultFor(QivletModeSlot::mode0)};

    QivletModeDraft two = draft.draft(QivletModeSlot::mode2);
    EXPECT_EQ(two, QivletModeDraft::defaultFor(QivletModeSlot::mode2));
    EXPECT_EQ(draft.modes.size(), 1);  // reading a default adds nothing

    two.lightBar.brightness = 90;
    draft.updateMode(two);  // a missing mode's edit is kept
    ASSERT_EQ(draft.modes.size(), 2);
    EXPECT_EQ(draft.draft(QivletModeSlot::mode2).lightBar.brightness, 90);

    QivletModeDraft copy = draft.modes[0];
    copy.oled.statusLine = QStringLiteral("second");
    // The list now holds slots 0, 2 and 0, so the duplicate is at index 2. The update further down
    // must change index 0 and leave this one as it is.
    draft.modes.append(copy);
    QivletModeDraft edited = draft.draft(QivletModeSlot::mode0);
    edited.oled.statusLine = QStringLiteral("first");
    draft.updateMode(edited);
    EXPECT_EQ(draft.modes[0].oled.statusLine, QStringLiteral("first"));
    EXPECT_EQ(draft.modes[2].oled.statusLine, QStringLiteral("second"));

    QivletModeDraft mode = QivletModeDraft::defaultFor(QivletModeSlot::mode1);
    QivletKeyDraft duplicate = mode.keys[1];
    duplicate.description = QStringLiteral("dup");
    // The default has four keys, with approve at index 1, so the copy lands at index 4.
    mode.keys.append(duplicate);
    QivletKeyDraft approve = mode.key(QivletKeyRole::approve);
    // "Accept" is the text of the first approve key; "dup" here would mean that the later one had
    // won.
    EXPECT_EQ(approve.description, QStringLiteral("Accept"));
    approve.description = QStringLiteral("OK");
    mode.updateKey(approve);
    EXPECT_EQ(mode.keys[1].description, QStringLiteral("OK"));
    EXPECT_EQ(mode.keys[4].description, QStringLiteral("dup"));

    // Of the five keys four remain, and the duplicate moves from index 4 to 3. Updating the reject
    // key then finds no match and appends it, which makes five again.
    mode.keys.removeAt(2);  // no reject key left
    QivletKeyDraft reject = mode.key(QivletKeyRole::reject);
    // The substitute comes from this mode's own defaults, those of slot 1.
    EXPECT_EQ(reject, QivletModeDraft::defaultFor(QivletModeSlot::mode1).keys[2]);
    reject.description = QStringLiteral("Nope");
    mode.updateKey(reject);
    EXPECT_EQ(mode.keys.size(), 5);
    EXPECT_EQ(mode.key(QivletKeyRole::reject).description, QStringLiteral("Nope"));
}

TEST(StudioDraftAccessors, KeySummaries)
{
    using M = ShortcutModifier;
    const QList<MacroStep> down{{MacroAction::downKey, 0x04}};
    struct Case { QivletKeyRole role; std::optional<VoicePreset> preset; QList<MacroStep> macro; ShortcutBinding shortcut; const char* summary; };
    // The first row sets a preset, a macro and a shortcut together: a voice key shows only its
    // preset, and "未设置" when it has none. The other roles ignore the preset and show the macro if
    // there is one, as in the last row, where the macro wins over the shortcut. Without a macro
    // the shortcut is shown, with command written as "Super".
    const Case cases[] = {
        {QivletKeyRole::voice, VoicePreset::typeless, down, ShortcutBinding({M::command}, 0x04), "按住 F20"},
        {QivletKeyRole::voice, VoicePreset::claudeCode, {}, {}, "本机语音转写"},
        {QivletKeyRole::voice, VoicePreset::wechat, {}, {}, "微信语音"},
        {QivletKeyRole::voice, VoicePreset::codex, {}, {}, "Codex"},
        {QivletKeyRole::voice, VoicePreset::doubao, {}, {}, "豆包输入法"},
        {QivletKeyRole::voice, VoicePreset::custom, {}, {}, "自定义快捷键"},
        {QivletKeyRole::voice, std::nullopt, {}, {}, "未设置"},
        {QivletKeyRole::approve, VoicePreset::typeless, {}, ShortcutBinding({M::command}, 0x28), "Super+Enter"},
        {QivletKeyRole::reject, std::nullopt, QivletModeDraft::claudeNoMacroSteps(), {}, "宏：↓ → +15ms → ↓ → +15ms → Enter"},
        {QivletKeyRole::submit, std::nullopt, down, ShortcutBinding({}, 0x28), "宏：↓A"},
    };
    for (const Case& c : cases) {
        // The values are passed by position as role, shortcut, macro, description and preset,
        // which is not the order of the fields in Case.
        const QivletKeyDraft key{c.role, c.shortcut, c.macro, QString(), c.preset};
        EXPECT_EQ(key.displaySummary(), QString::fromUtf8(c.summary)) << c.summary;
    }

    EXPECT_FALSE(containsNonASCII(u"Backspace ~"));
    EXPECT_TRUE(containsNonASCII(u"回车"));
    // The é is U+00E9. It would fit in one byte, but it lies above 0x7F and so counts as
    // non-ASCII.
    EXPECT_TRUE(containsNonASCII(QStringLiteral("caf\u00e9")));
}
