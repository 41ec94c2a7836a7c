/*
 * Seeds a temporary defaults file with JSON or raw bytes, runs the stores on it, and compares both
 * the values they return and the bytes left in the file. K builds one stored key, storedDefaults
 * puts such keys into the factory modes, and store writes the result without going through
 * QivletStudioStore, so that load meets it unmended. Loading may mend old values and write them
 * back, complete missing modes in memory only, or refuse unreadable data after copying it to a
 * backup key. Later tests open a second UserDefaults on the same file to merge two copies' edits,
 * and follow the tool keys shared with the daemon.
 */
#include "fixtures/ShareFolder.h"
#include "foundation/UserDefaults.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "platform/KeyboardToolKeys.h"
#include "studio/MacroSteps.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioFactoryKeys.h"
#include "studio/UnreadableValueBackup.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// USB HID keyboard usage codes, which is the numbering the stored keyCode uses. The tool key test
// at the end depends on this too: it expects N to be published as the single byte 0x11.
constexpr int kN = 0x11, kY = 0x1C, kEnter = 0x28, kEscape = 0x29, kBackspace = 0x2A, kF5 = 0x3E, kF17 = 0x6C,
              kF18 = 0x6D, kF19 = 0x6E, kF20 = 0x6F;

// Selects the steps K stores in a key. With claude they are the ones from claudeNoMacroSteps,
// which migration replaces by Escape on mode 0's reject key; with other they are a single
// different step, which the same key must keep.
enum class Macro { none, claude, other };

// A key object in its stored form.
QJsonObject K(int role, QStringList modifiers, int keyCode, const char* description, Macro macro = Macro::none,
              const char* preset = nullptr)
{
    // Stays an empty array for Macro::none, so the key has a "macro" entry in every case and
    // differs from a macro key only by the contents.
    QJsonArray steps;
    if (macro == Macro::claude)
        steps = MacroSteps::toJson(QivletModeDraft::claudeNoMacroSteps());
    else if (macro == Macro::other)
        steps = {QJsonObject{{"id", "0F8FAD5B-D9CB-469F-A165-70867728950E"}, {"action", 1}, {"param", 4}}};
    QJsonObject key{{"role", role},
                    {"shortcut", QJsonObject{{"modifiers", QJsonArray::fromStringList(modifiers)}, {"keyCode", keyCode}}},
                    {"macro", steps},
                    {"description", QString::fromUtf8(description)}};
    // The entry is left out rather than stored empty when no preset is given. The row "m1 voice
    // without preset" depends on this: F17 stays F17 there, while F17 with a preset moves to F18
    // in the m0 and m3 rows.
    if (preset)
        key.insert("voicePreset", QString::fromLatin1(preset));
    return key;
}

const QStringList kCommand{QStringLiteral("command")};

// One key to put into the factory configuration, or one to expect after loading. The slot is the
// raw mode value, 0 to 3; the role is not repeated here because it is read from the key's own
// JSON.
struct Patch {
    int slot;
    QJsonObject key;
};

class StudioStoreTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so every test starts with its own
    // temporary home and a defaults file that no other test has written to.
    void SetUp() override
    {
        defaults.reset(UserDefaults::atPath(home.file(QStringLiteral("defaults.json"))));
    }

    // The factory configuration in its stored form, with the given keys put in place
    // of the keys of the same role.
    static QJsonObject storedDefaults(const std::vector<Patch>& patches = {})
    {
        QJsonArray modes;
        for (QivletModeSlot slot : QivletModeSlots::allCases) {
            // Starts from the real factory modes rather than a literal, so a row of the migration
            // table holds only the keys that differ from them.
            QJsonObject mode = QivletModeDraft::defaultFor(slot).toJson();
            QJsonArray keys = mode.value("keys").toArray();
            for (const Patch& p : patches) {
                // The role number doubles as the index into the keys array, which requires the
                // factory modes to list their keys in role order. For example the patch {1, K(2,
                // ...)} replaces keys[2] of mode 1. Patches apply in order, so a later one for the
                // same slot and role would win.
                if (p.slot == QivletModeSlots::rawValue(slot))
                    keys[p.key.value("role").toInt()] = p.key;
            }
            // toArray returned a copy, so the patched keys have to be put back into the mode
            // before the mode is appended.
            mode.insert("keys", keys);
            modes.append(mode);
        }
        return {{"modes", modes}};
    }

    void store(const QJsonObject& json)
    {
        // Writes through UserDefaults directly, because QivletStudioStore::save takes a draft and
        // could not leave the raw JSON that the tests want load to find.
        defaults->setData(QivletStudioStore::kKey, QJsonDocument(json).toJson(QJsonDocument::Compact));
    }
    // A missing value reads as an empty byte array, so comparisons before and after a load also
    // work when nothing is stored.
    QByteArray stored() const { return defaults->data(QivletStudioStore::kKey).value_or(QByteArray()); }

    // Members are destroyed in reverse order: the defaults object goes first, while the temporary
    // home that holds its file still exists. Keep defaults declared after home.
    TempHome home;
    ShareFolder share{false};
    std::unique_ptr<UserDefaults> defaults;
};

// Takes the expected key through the same parser as the loaded one, so the two are compared as
// drafts and not as JSON text. The value() call requires the JSON to be a readable key.
QivletKeyDraft keyOf(const QJsonObject& json)
{
    return QivletKeyDraft::fromJson(json).value();
}

}  // namespace

// Runs each row through a real load and checks two results separately: the draft that is returned
// and whether the stored bytes were rewritten. A mended key that was not saved, or a save without
// a reason, fails the row.
TEST_F(StudioStoreTest, MigrationFixtures)
{
    // The after list names only the keys to check. The saved flag says whether load must change
    // the stored bytes: an unnamed F5 on mode 0's submit key comes back unaltered with no write,
    // while an unnamed Enter there goes from 0x28 to 0x2A, gets the label Backspace and is
    // written.
    struct Case {
        const char* what;
        std::vector<Patch> before;
        std::vector<Patch> after;
        bool saved;
    };
    // Roles are 0 voice, 1 approve, 2 reject and 3 submit. Code and label are judged together: on
    // mode 0's approve key, Y labelled Yes becomes Enter and keeps its label, but Y labelled 批准
    // stays 0x1C and is only relabelled Accept. Modifiers count as well, since command Enter
    // labelled 回车 on mode 2's submit key is left alone while a plain Enter with that label becomes
    // Backspace on modes 0 and 1.
    const std::vector<Case> cases = {
        {"m0 approve Y Yes", {{0, K(1, {}, kY, "Yes")}}, {{0, K(1, {}, kEnter, "Yes")}}, true},
        {"m0 approve Enter 批准", {{0, K(1, {}, kEnter, "批准")}}, {{0, K(1, {}, kEnter, "Yes")}}, true},
        {"m0 approve Y 批准", {{0, K(1, {}, kY, "批准")}}, {{0, K(1, {}, kY, "Accept")}}, true},
        {"m0 reject Escape 拒绝", {{0, K(2, {}, kEscape, "拒绝")}}, {{0, K(2, {}, kEscape, "No")}}, true},
        {"m0 reject N No", {{0, K(2, {}, kN, "No")}}, {{0, K(2, {}, kEscape, "No")}}, true},
        {"m0 reject N unnamed", {{0, K(2, {}, kN, "")}}, {{0, K(2, {}, kN, "Reject")}}, true},
        {"m0 reject F20 No", {{0, K(2, {}, kF20, "No")}}, {{0, K(2, {}, kEscape, "No")}}, true},
        {"m0 reject Enter No", {{0, K(2, {}, kEnter, "No")}}, {{0, K(2, {}, kEscape, "No")}}, true},
        {"m0 voice 语音 F17", {{0, K(0, {}, kF17, "语音", Macro::none, "macOSNative")}},
         {{0, K(0, {}, kF18, "Record", Macro::none, "macOSNative")}}, true},
        {"m1 command keys", {{1, K(1, kCommand, kEnter, "Accept")}, {1, K(2, kCommand, kBackspace, "Reject")}},
         {{1, K(1, {}, kEnter, "Accept")}, {1, K(2, {}, kBackspace, "Reject")}}, true},
        {"m1 reject macro beside Backspace", {{1, K(2, {}, kBackspace, "Reject", Macro::other)}},
         {{1, K(2, {}, kBackspace, "Reject")}}, true},
        {"exchanged m0 and m1",
         {{0, K(1, kCommand, kEnter, "Accept")}, {0, K(2, kCommand, kBackspace, "Reject")},
          {1, K(1, {}, kY, "Yes")}, {1, K(2, {}, kN, "No")}},
         {{0, K(1, {}, kEnter, "Yes")}, {0, K(2, {}, kEscape, "No")},
          {1, K(1, {}, kEnter, "Accept")}, {1, K(2, {}, kBackspace, "Reject")}}, true},
        {"m2 wechat F18", {{2, K(0, {}, kF18, "Record", Macro::none, "wechat")}},
         {{2, K(0, {}, kF19, "Record", Macro::none, "typeless")}}, true},
        {"m1 doubao F18", {{1, K(0, {}, kF18, "Record", Macro::none, "doubao")}},
         {{1, K(0, {}, kF19, "Record", Macro::none, "typeless")}}, true},
        {"m3 claudeCode F17", {{3, K(0, {}, kF17, "Record", Macro::none, "claudeCode")}},
         {{3, K(0, {}, kF18, "Record", Macro::none, "macOSNative")}}, true},
        {"m1 voice without preset", {{1, K(0, {}, kF17, "Record")}}, {{1, K(0, {}, kF17, "Record")}}, false},
        {"m1 submit Enter 回车", {{1, K(3, {}, kEnter, "回车")}}, {{1, K(3, {}, kBackspace, "Backspace")}}, true},
        // Mode 0 gets the same as the others: its label never says Backspace on an Enter key.
        {"m0 submit Enter 回车", {{0, K(3, {}, kEnter, "回车")}}, {{0, K(3, {}, kBackspace, "Backspace")}}, true},
        {"m0 submit Enter unnamed", {{0, K(3, {}, kEnter, "")}}, {{0, K(3, {}, kBackspace, "Backspace")}}, true},
        {"m0 submit F5 unnamed", {{0, K(3, {}, kF5, "")}}, {{0, K(3, {}, kF5, "")}}, false},
        {"m0 submit Backspace 回车", {{0, K(3, {}, kBackspace, "回车")}}, {{0, K(3, {}, kBackspace, "Backspace")}}, true},
        {"m2 submit command Enter 回车", {{2, K(3, kCommand, kEnter, "回车")}}, {{2, K(3, kCommand, kEnter, "回车")}}, false},
        {"m3 submit Backspace 删除键", {{3, K(3, {}, kBackspace, "删除键")}}, {{3, K(3, {}, kBackspace, "Backspace")}}, true},
        {"m2 approve 批准, reject unnamed", {{2, K(1, {}, kEnter, "批准")}, {2, K(2, {}, kEscape, "")}},
         {{2, K(1, {}, kEnter, "Accept")}, {2, K(2, {}, kEscape, "Reject")}}, true},
        {"m3 approve with a macro", {{3, K(1, {}, kEnter, "", Macro::other)}}, {{3, K(1, {}, kEnter, "Accept", Macro::other)}}, true},
        {"factory configuration", {}, {{0, K(2, {}, kEscape, "No")}}, false},
        // The earlier default Down, Down, Enter picks "Yes, and switch to auto mode"
        // in Claude Code's current dialog: it becomes Escape, keeping its label.
        {"m0 reject the earlier default macro", {{0, K(2, {}, 0, "No", Macro::claude)}}, {{0, K(2, {}, kEscape, "No")}}, true},
        {"m0 reject the earlier macro, renamed", {{0, K(2, {}, 0, "拒", Macro::claude)}}, {{0, K(2, {}, kEscape, "拒")}}, true},
        {"m0 reject a macro of the user's", {{0, K(2, {}, 0, "No", Macro::other)}}, {{0, K(2, {}, 0, "No", Macro::other)}}, false},
    };
    for (const Case& c : cases) {
        // Overwrites the whole value, so what the previous row's load saved cannot influence this
        // one.
        store(storedDefaults(c.before));
        const QByteArray before = stored();
        const auto loaded = QivletStudioStore(*defaults).load();
        // A fatal assertion leaves the test function, so the rows after a configuration that does
        // not load are not run. The key checks below are non-fatal and report every mismatch.
        ASSERT_TRUE(loaded) << c.what;
        for (const Patch& p : c.after) {
            const QivletModeSlot slot = *QivletModeSlots::fromRaw(p.slot);
            const QivletKeyDraft expected = keyOf(p.key);
            EXPECT_EQ(loaded->draft(slot).key(expected.role), expected)
                << c.what << ": mode " << p.slot << " role " << int(QivletKeyRoles::rawValue(expected.role)) << " is "
                << loaded->draft(slot).key(expected.role).toJson().value("shortcut").toObject().value("keyCode").toInt()
                << " " << loaded->draft(slot).key(expected.role).description.toStdString();
        }
        // Compares bytes, not drafts, so even a rewrite with equal meaning but different text
        // counts as a save. The factory row therefore also shows that load does not reformat a
        // configuration that needs no change.
        EXPECT_EQ(stored() != before, c.saved) << c.what;
        if (c.saved) {
            // The file must hold the mended configuration itself, not just some changed bytes.
            // Parsing it with fromJsonBytes avoids a second load, which could mend it again and
            // hide a partial save.
            EXPECT_EQ(QivletStudioDraft::fromJsonBytes(stored()), loaded) << c.what;
        }
    }
}

// Covers the parts of a mode other than its keys: the display's animation path and status line,
// and the light bar's brightness. The same stored modes are loaded against two share folders,
// because the paths that result depend on whether the animations are installed.
TEST_F(StudioStoreTest, MigrationOfDisplaysAndBrightness)
{
    QJsonObject json = storedDefaults();
    QJsonArray modes = json.value("modes").toArray();
    // Edits one field inside a mode's nested object. The JSON accessors return copies, so the
    // change travels back outwards: the field into part, part into mode, and mode into the modes
    // array captured by reference.
    auto set = [&](int slot, const char* object, const char* name, const QJsonValue& value) {
        QJsonObject mode = modes[slot].toObject();
        QJsonObject part = mode.value(object).toObject();
        // An undefined value stands for removing the entry. That is how mode 0 loses its
        // localAssetPath below, which is different from having one that points elsewhere.
        if (value.isUndefined())
            part.remove(name);
        else
            part.insert(name, value);
        mode.insert(object, part);
        modes[slot] = mode;
    };
    set(0, "lightBar", "brightness", 50);
    set(1, "lightBar", "brightness", 51);
    set(1, "oled", "statusLine", QStringLiteral("Cursor · ⌘↵ 接受改动 / ⌘⌫ 拒绝改动。"));
    set(2, "oled", "statusLine", QStringLiteral("my own"));
    set(0, "oled", "localAssetPath", QJsonValue::Undefined);
    set(1, "oled", "localAssetPath", QStringLiteral("/home/u/cat.gif"));
    set(2, "oled", "localAssetPath", QStringLiteral("/opt/Other.app/Contents/Resources/DefaultOLED/codex.gif"));

    // A null path means the mode must end up without an animation path. The text SHARE in a path
    // is replaced by the folder of the current run, whose location is known only at run time.
    struct Expect { const char* path; const char* status; int brightness; };
    auto run = [&](const ShareFolder& folder, const Expect (&expect)[4], const char* what) {
        set(3, "oled", "localAssetPath", folder.animation(QStringLiteral("../DefaultOLED/./claude_0.gif")));
        // The JSON is rebuilt from the unmigrated modes array on each call, so the second run does
        // not start from what the first load may have saved.
        json.insert("modes", modes);
        store(json);
        const auto loaded = QivletStudioStore(*defaults).load();
        // Inside a lambda a fatal assertion returns from the lambda only, and it needs a void
        // return type, which is why run returns nothing.
        ASSERT_TRUE(loaded);
        for (int s = 0; s < 4; ++s) {
            const QivletModeDraft mode = loaded->draft(*QivletModeSlots::fromRaw(s));
            const std::optional<QString> path =
                expect[s].path ? std::optional(QString::fromUtf8(expect[s].path).replace("SHARE", folder.path()))
                               : std::nullopt;
            EXPECT_EQ(mode.oled.localAssetPath, path) << what << " mode " << s;
            EXPECT_EQ(mode.oled.statusLine, QString::fromUtf8(expect[s].status)) << what << " mode " << s;
            EXPECT_EQ(mode.lightBar.brightness, expect[s].brightness) << what << " mode " << s;
        }
    };
    const char* const claude = "Claude Code · 权限 ↵ / Esc。";
    // Mode 1 was stored with command signs in its status line and must lose them, matching its
    // keys, which lose the command modifier in the first test. The text "my own" on mode 2 is no
    // known default and stays.
    const char* const cursor = "Cursor · ↵ 接受改动 / ⌫ 拒绝改动。";
    // Without the animations, paths into a default folder go; other paths stay.
    const Expect without[4] = {{nullptr, claude, 35},
                               {"/home/u/cat.gif", cursor, 51},
                               {nullptr, "my own", 35},
                               {nullptr, "自定义模式。", 35}};
    run(share, without, "without animations");

    // With the animations present, mode 2's path under /opt is redirected to the codex.gif of this
    // share folder and mode 0's missing path is filled in. Mode 3's path is dropped in both runs,
    // although it points into the share folder itself. Brightness does not depend on the folder:
    // mode 0 goes from 50 to 35, and mode 1 keeps 51.
    ShareFolder installed(true);
    const Expect with[4] = {{"SHARE/DefaultOLED/claude_0.gif", claude, 35},
                            {"/home/u/cat.gif", cursor, 51},
                            {"SHARE/DefaultOLED/codex.gif", "my own", 35},
                            {nullptr, "自定义模式。", 35}};
    run(installed, with, "with animations");
}

// An incomplete configuration is readable: load completes it in the returned draft and leaves the
// file as it was.
TEST_F(StudioStoreTest, MissingModesAreAppendedWithoutSaving)
{
    QJsonObject json = storedDefaults();
    const QJsonArray all = json.value("modes").toArray();
    QJsonObject two = all[2].toObject();
    QJsonArray keys = two.value("keys").toArray();
    keys.removeAt(0);  // no voice key: the default one is used and not added
    two.insert("keys", keys);
    // Stores mode 2 before mode 0 and omits 1 and 3. The stored order must survive and the missing
    // modes follow in slot order, giving 2, 0, 1, 3. Position in the modes list is therefore not
    // the slot number, and code that needs a certain mode has to look it up by its slot.
    store({{"modes", QJsonArray{two, all[0]}}});
    const QByteArray before = stored();

    const auto loaded = QivletStudioStore(*defaults).load();
    ASSERT_TRUE(loaded);
    // Fatal, because the loop below indexes four modes and would run past the end of a shorter
    // list.
    ASSERT_EQ(loaded->modes.size(), 4);
    const int order[] = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QivletModeSlots::rawValue(loaded->modes[i].mode), order[i]);
    EXPECT_EQ(loaded->modes[2], QivletModeDraft::defaultFor(QivletModeSlot::mode1));
    EXPECT_EQ(loaded->modes[3], QivletModeDraft::defaultFor(QivletModeSlot::mode3));
    // The mode stored without its voice key still lists three keys, so completion works on whole
    // modes and does not insert single keys.
    EXPECT_EQ(loaded->modes[0].keys.size(), 3);
    EXPECT_EQ(stored(), before);
}

// An absent configuration is an ordinary state: load returns nothing, does not write the defaults,
// and leaves it to the caller to save.
TEST_F(StudioStoreTest, NothingStoredAndSaving)
{
    QivletStudioStore studio(*defaults);
    EXPECT_FALSE(studio.load());
    EXPECT_FALSE(defaults->contains(QivletStudioStore::kKey));

    QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
    // One value is changed so that the comparison after saving cannot succeed merely by yielding
    // the factory draft.
    draft.modes[3].lightBar.brightness = 77;
    studio.save(draft);
    EXPECT_EQ(defaults->typeOf(QivletStudioStore::kKey), UserDefaults::Type::Data);
    EXPECT_EQ(QivletStudioDraft::fromJsonBytes(stored()), draft);
    // There was no earlier value to preserve, so this save must not create a backup entry.
    EXPECT_FALSE(defaults->contains(UnreadableValueBackup::backupKey(QivletStudioStore::kKey)));
}

// Reading and saving both have to preserve data that the parser refuses. The first half covers
// load followed by save, the second half a save with no load before it.
TEST_F(StudioStoreTest, UnreadableConfigurationIsKeptBesideIt)
{
    const QString backup = UnreadableValueBackup::backupKey(QivletStudioStore::kKey);
    EXPECT_EQ(backup, QStringLiteral("qivlet.studio.draft.v1.backup"));
    QByteArray bad = QivletStudioDraft::defaultDraft().toJsonBytes();
    // Renames one entry to a word the parser does not know. The JSON stays well formed, so this
    // shows that a single unknown name makes the whole configuration unreadable instead of being
    // replaced by a default.
    bad.replace("\"approvalWait\"", "\"newEffectOfALaterVersion\"");
    defaults->setData(QivletStudioStore::kKey, bad);

    QivletStudioStore studio(*defaults);
    EXPECT_FALSE(studio.load());
    EXPECT_EQ(stored(), bad);  // the value itself is not touched
    EXPECT_EQ(defaults->data(backup), bad);

    // The backup was already made by load. Saving replaces the unreadable value with a good one,
    // and the backup must still hold the bad bytes afterwards.
    studio.save(QivletStudioDraft::defaultDraft());
    EXPECT_TRUE(studio.load());
    EXPECT_EQ(defaults->data(backup), bad);

    // A save straight over unreadable data keeps it too, whatever its type.
    defaults->remove(backup);
    // Stores a string where data is expected. The backup is then read with string(), so it must
    // keep the original type and not just the characters. It was removed above so that only this
    // save can have made it.
    defaults->setString(QivletStudioStore::kKey, QStringLiteral("{\"modes\":[]}"));
    studio.save(QivletStudioDraft::defaultDraft());
    EXPECT_EQ(defaults->string(backup), QStringLiteral("{\"modes\":[]}"));
    EXPECT_TRUE(studio.load());
}

// A keyboard written by an earlier version still plays the old Claude reject macro:
// the configuration is mended, the record of what the keyboard holds is not, so the
// key shows as not yet written until the user writes again.
TEST_F(StudioStoreTest, TheEarlierClaudeRejectMacroIsMendedInTheConfigurationOnly)
{
    const std::vector<Patch> old{{0, K(2, {}, 0, "No", Macro::claude)}};
    store(storedDefaults(old));
    QivletStudioStore studio(*defaults);
    // Parses the stored bytes directly, which keeps the old macro in the record; going through
    // load would have put the mended Escape there. Dereferencing the result requires the bytes to
    // parse.
    StudioSyncRecord written{*QivletStudioDraft::fromJsonBytes(stored()), {}, {}};
    studio.saveSyncRecord(written);

    const auto loaded = studio.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->draft(QivletModeSlot::mode0).key(QivletKeyRole::reject), keyOf(K(2, {}, kEscape, "No")));
    // A fresh store on the same defaults must return the same draft, so mending a second time
    // changes nothing.
    EXPECT_EQ(QivletStudioStore(*defaults).load(), loaded) << "stored once, then left as it is";
    const auto record = studio.loadSyncRecord();
    ASSERT_TRUE(record);
    // Compares the flattened bytes of the two macros, not their step objects, so the check rests
    // on what the steps amount to.
    EXPECT_EQ(MacroSteps::flattenedBytes(record->draft.draft(QivletModeSlot::mode0).key(QivletKeyRole::reject).macro),
              MacroSteps::flattenedBytes(QivletModeDraft::claudeNoMacroSteps()));
}

// What the keyboard holds is kept beside the configuration, whole: the configuration
// and light preset last written and the displays uploaded since. An older file has
// none; an unreadable one is kept under its backup key and counts as none.
TEST_F(StudioStoreTest, WhatTheKeyboardHoldsIsKeptBesideTheConfiguration)
{
    QivletStudioStore studio(*defaults);
    EXPECT_FALSE(studio.loadSyncRecord());

    StudioSyncRecord record{QivletStudioDraft::defaultDraft(), {}, {}};
    // A mode taken from a draft is a copy, so the changed frame rate reaches the record only
    // through updateMode.
    QivletModeDraft custom = record.draft.draft(QivletModeSlot::mode3);
    custom.oled.framesPerSecond = 14;
    record.draft.updateMode(custom);
    record.oceanLightConfig.selectedPresetId = 6;
    record.oceanLightConfig.marqueeText = QStringLiteral("海");
    // The uploaded display is deliberately unlike the one in the record's draft, with 3 frames per
    // second set on the copy alone. The round trip must keep both values apart, as well as the
    // unknown contents noted for mode 2.
    QivletOLEDDraft sent = record.draft.draft(QivletModeSlot::mode1).oled;
    sent.framesPerSecond = 3;
    record.uploadedSinceSync.recordUpload(QivletModeSlot::mode1, sent);
    record.uploadedSinceSync.recordUnknownContents(QivletModeSlot::mode2);
    studio.saveSyncRecord(record);
    EXPECT_EQ(defaults->typeOf(QivletStudioStore::kSyncRecordKey), UserDefaults::Type::Data);
    EXPECT_EQ(studio.loadSyncRecord(), record);
    EXPECT_FALSE(defaults->contains(QivletStudioStore::kKey)) << "the configuration itself is another value";

    // Completed as the configuration is: a missing mode gets its defaults.
    StudioSyncRecord partial = record;
    // Drops mode 3, which carried 14 frames per second in the record. The load must return the
    // factory mode 3, which shows that the missing mode is not filled from the record saved just
    // before.
    partial.draft.modes.removeLast();
    studio.saveSyncRecord(partial);
    EXPECT_EQ(studio.loadSyncRecord()->draft.draft(QivletModeSlot::mode3), QivletModeDraft::defaultFor(QivletModeSlot::mode3));

    const QString backup = UnreadableValueBackup::backupKey(QivletStudioStore::kSyncRecordKey);
    const QByteArray whole = record.toJsonBytes();
    // Three ways to be unreadable: JSON cut off in the middle, a required entry under another
    // name, and an upload noted for slot 7, which is no mode. Each one must refuse the whole
    // record.
    for (const QByteArray& bad : {whole.left(whole.size() / 2), QByteArray(whole).replace("\"oceanLightConfig\"", "\"ocean\""),
                                  QByteArray(whole).replace("\"uploadedSinceSync\":{", "\"uploadedSinceSync\":{\"7\":null,")}) {
        SCOPED_TRACE(bad.constData());
        defaults->setData(QivletStudioStore::kSyncRecordKey, bad);
        EXPECT_FALSE(studio.loadSyncRecord());
        // The backup follows the latest unreadable value, so each pass replaces the bytes kept by
        // the pass before.
        EXPECT_EQ(defaults->data(backup), bad);
    }
}

// Names are a map from raw mode value to text, stored as a JSON object whose keys are the decimal
// numbers as strings. Modes without a custom name have no entry.
TEST_F(StudioStoreTest, CustomModeNames)
{
    QivletModeNameStore names(*defaults);
    EXPECT_TRUE(names.load().isEmpty());

    names.save({{1, QStringLiteral("写作")}, {3, QStringLiteral("Game")}});
    EXPECT_EQ(QJsonDocument::fromJson(*defaults->data(QivletModeNameStore::kKey)).object(),
              (QJsonObject{{"1", QStringLiteral("写作")}, {"3", "Game"}}));
    EXPECT_EQ(names.load(), (QMap<int, QString>{{1, QStringLiteral("写作")}, {3, QStringLiteral("Game")}}));

    const QString backup = UnreadableValueBackup::backupKey(QivletModeNameStore::kKey);
    // One bad entry refuses the whole map: in the first value "1":"a" is fine, but the key "one"
    // is not a number and nothing is returned. The others hold a number where text belongs, and
    // JSON that is cut short.
    for (const QByteArray& bad : {QByteArray(R"({"1":"a","one":"b"})"), QByteArray(R"({"1":2})"), QByteArray("[")}) {
        defaults->setData(QivletModeNameStore::kKey, bad);
        EXPECT_TRUE(names.load().isEmpty()) << bad.constData();
        EXPECT_EQ(defaults->data(backup), bad) << bad.constData();
    }
    names.save({{0, QStringLiteral("A")}});
    EXPECT_EQ(names.load(), (QMap<int, QString>{{0, QStringLiteral("A")}}));
    // The last unreadable value was the lone bracket, and saving good names over it must leave
    // that backup in place.
    EXPECT_EQ(defaults->data(backup), QByteArray("["));
}

namespace {

// The configuration with one key's description set.
QivletStudioDraft described(QivletStudioDraft draft, QivletModeSlot slot, QivletKeyRole role, const QString& text)
{
    // Each accessor hands out a copy, so the key has to be put back into the mode and the mode
    // into the draft. The draft itself is a by-value parameter, which leaves the caller's draft
    // unchanged and lets the tests derive several edits from one base.
    QivletModeDraft mode = draft.draft(slot);
    QivletKeyDraft key = mode.key(role);
    key.description = text;
    mode.updateKey(key);
    draft.updateMode(mode);
    return draft;
}

}  // namespace

// Two copies of the application on one file, each saving its edits as made from what it
// last read: a part changed by one only is the other's too, whoever saves last; a part
// both changed keeps the later saver's value and the other's is kept in a named backup.
// Nothing either saved is lost.
TEST_F(StudioStoreTest, TwoCopiesOnOneFileKeepEachOthersChanges)
{
    // A second UserDefaults object on the same path plays the other running copy. Both stores work
    // on one file but hold no common object in memory, so an edit can pass between them only
    // through the file.
    std::unique_ptr<UserDefaults> other(UserDefaults::atPath(defaults->filePath()));
    const QivletStudioStore a(*defaults);
    const QivletStudioStore b(*other);
    const QivletStudioDraft start = QivletStudioDraft::defaultDraft();
    a.save(start);
    using Slot = QivletModeSlot;
    using Role = QivletKeyRole;
    const StudioDraftPart key1{Slot::mode0, QivletStudioPart::key1};
    const StudioDraftPart key2{Slot::mode0, QivletStudioPart::key2};

    // A keeps an edit of Key 1; B, open since before, saves its edit of Key 2.
    const QivletStudioDraft aDraft = described(start, Slot::mode0, Role::voice, QStringLiteral("Unwritten1"));
    // saveEdit gets the draft the edit started from and the edited draft, and compares both with
    // the file. Here the file still equals start, so there is nothing to take over from elsewhere.
    const QivletStudioStore::EditSave aSaved = a.saveEdit(start, aDraft);
    EXPECT_TRUE(aSaved.taken.isEmpty());
    EXPECT_EQ(aSaved.draft, aDraft);
    // B starts from the same old base, but the file now has A's label on Key 1. That part differs
    // from the base only in the file, so it is taken; Key 2 differs only in B's draft, so B's
    // value is written.
    const QivletStudioStore::EditSave bSaved = b.saveEdit(start, described(start, Slot::mode0, Role::approve, QStringLiteral("B2")));
    EXPECT_EQ(bSaved.taken, QList<StudioDraftPart>{key1});
    EXPECT_TRUE(bSaved.conflicts.isEmpty());
    const QivletStudioDraft both = described(aDraft, Slot::mode0, Role::approve, QStringLiteral("B2"));
    EXPECT_EQ(bSaved.draft, both);
    EXPECT_EQ(a.load(), both) << "the file holds both edits";
    // Edits to different parts merge without loss, so no backup of the other copy's draft is made.
    EXPECT_FALSE(defaults->contains(QivletStudioStore::kOtherCopyBackupKey));

    // A saves again from what it had: B's edit stays.
    const QivletStudioStore::EditSave aAgain =
        a.saveEdit(aDraft, described(aDraft, Slot::mode2, Role::submit, QStringLiteral("A4")));
    // A's base predates B2, yet its save does not write the old Key 2 back. A part equal to its
    // base counts as unedited, and the file's value wins.
    EXPECT_EQ(aAgain.taken, QList<StudioDraftPart>{key2});
    EXPECT_EQ(aAgain.draft.draft(Slot::mode0).key(Role::approve).description, QStringLiteral("B2"));

    // Both change Key 1 from the same configuration: the later save keeps its own, and
    // the other's is kept, named by the part.
    const QivletStudioDraft base = aAgain.draft;
    a.saveEdit(base, described(base, Slot::mode0, Role::voice, QStringLiteral("A-1")));
    const QivletStudioStore::EditSave clash = b.saveEdit(base, described(base, Slot::mode0, Role::voice, QStringLiteral("B-1")));
    // From the same base the file has A-1 and B's draft has B-1, so the part changed on both
    // sides. It is reported as a conflict, B-1 goes into the file, and A-1 remains only in the
    // backup checked below.
    EXPECT_EQ(clash.conflicts, QList<StudioDraftPart>{key1});
    EXPECT_EQ(clash.draft.draft(Slot::mode0).key(Role::voice).description, QStringLiteral("B-1"));
    EXPECT_EQ(a.load()->draft(Slot::mode0).key(Role::voice).description, QStringLiteral("B-1"));
    // B made the backup and A lists it, which shows that it is kept in the common file and not in
    // the store object.
    const QList<QivletStudioStore::OtherCopyBackup> backups = a.otherCopyBackups();
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].parts, QStringList{QStringLiteral("Key 1 · Mode 1")});
    EXPECT_EQ(backups[0].draft.draft(Slot::mode0).key(Role::voice).description, QStringLiteral("A-1"));
    EXPECT_TRUE(backups[0].savedAt.isValid());
}

// Labels name at most a few parts, then how many there are.
TEST(StudioDraftPart, LabelsNameAFewPartsThenTheirCount)
{
    // Labels number the modes from 1 while slots count from 0, so mode3 reads as Mode 4.
    const QList<StudioDraftPart> parts{{QivletModeSlot::mode0, QivletStudioPart::key1},
                                       {QivletModeSlot::mode1, QivletStudioPart::oledDisplay},
                                       {QivletModeSlot::mode3, QivletStudioPart::lightBar},
                                       {QivletModeSlot::mode3, QivletStudioPart::key4}};
    EXPECT_EQ(StudioDraftPart::labels(parts.mid(0, 2)), QStringLiteral("Key 1 · Mode 1、LCD 屏幕 · Mode 2"));
    // Four parts give three labels followed by the total. The closing number is 4, the count of
    // all parts, and not the one part left unnamed.
    EXPECT_EQ(StudioDraftPart::labels(parts), QStringLiteral("Key 1 · Mode 1、LCD 屏幕 · Mode 2、灯条 · Mode 4 等 4 项"));
}

// Two copies naming modes: each name goes into the names as stored, so neither copy's
// name is lost to the other's save.
TEST_F(StudioStoreTest, TwoCopiesNamingModesKeepEachOthersNames)
{
    std::unique_ptr<UserDefaults> other(UserDefaults::atPath(defaults->filePath()));
    const QivletModeNameStore a(*defaults);
    const QivletModeNameStore b(*other);
    // saveName changes one entry in the names as they are in the file and returns the resulting
    // map, so the caller also learns of names the other copy stored. B's first save below already
    // returns A's entry for mode 1.
    EXPECT_EQ(a.saveName(1, QStringLiteral("Review")), (QMap<int, QString>{{1, QStringLiteral("Review")}}));
    EXPECT_EQ(b.saveName(2, QStringLiteral("Ship")), (QMap<int, QString>{{1, QStringLiteral("Review")}, {2, QStringLiteral("Ship")}}));
    // A missing name removes the entry for that mode and leaves the others, here mode 2's name
    // from the other copy.
    EXPECT_EQ(a.saveName(1, std::nullopt), (QMap<int, QString>{{2, QStringLiteral("Ship")}}));
    EXPECT_EQ(b.load(), (QMap<int, QString>{{2, QStringLiteral("Ship")}}));
}

// The daemon writes the tool keys from what the store publishes beside the
// configuration, and the studio reads back what either program wrote of them.
TEST_F(StudioStoreTest, TheToolKeysArePublishedForTheDaemonAndItsWritesReadBack)
{
    // The daemon's side and the studio's side each have their own constant for this key, and
    // nothing but this comparison ties them together here.
    EXPECT_EQ(QString::fromLatin1(KeyboardToolKeys::kStudioConfigurationKey), QivletStudioStore::kKey);
    EXPECT_EQ(StudioFactoryKeys::toolKeysOf(QivletStudioDraft::defaultDraft()), KeyboardToolKeys::defaults())
        << "the daemon's defaults are the studio's";
    EXPECT_EQ(KeyboardToolKeys::configured(*defaults), KeyboardToolKeys::defaults()) << "nothing stored";

    QivletStudioStore studio(*defaults);
    QivletStudioDraft own = QivletStudioDraft::defaultDraft();
    QivletModeDraft claude = own.draft(QivletModeSlot::mode0);
    QivletKeyDraft reject = claude.key(QivletKeyRole::reject);
    // The shortcut and the label are both changed, so the published entry must differ from the
    // default in its bytes as well as its text.
    reject.shortcut = ShortcutBinding({}, kN);
    reject.description = QStringLiteral("Nope ✗");
    claude.updateKey(reject);
    own.updateMode(claude);
    studio.save(own);
    KeyboardToolKeys::Entries expected = KeyboardToolKeys::defaults();
    // Entry 1 is mode 0's reject key. Its text is published without the character outside ASCII,
    // and the space before that character stays, so "Nope ✗" becomes "Nope " with five characters.
    expected[1].key = {QByteArray(1, char(kN)), {}, "Nope "};
    EXPECT_EQ(KeyboardToolKeys::configured(*defaults), expected);

    // A configuration an earlier version saved publishes its keys when it is loaded.
    defaults->remove(QLatin1String(KeyboardToolKeys::kConfiguredKey));
    // A stored configuration without published keys gives no answer, whereas an empty defaults
    // file gave the default keys. The difference keeps the daemon from taking the defaults for
    // keys the user has changed.
    EXPECT_EQ(KeyboardToolKeys::configured(*defaults), std::nullopt);
    studio.load();
    EXPECT_EQ(KeyboardToolKeys::configured(*defaults), expected);

    // The daemon wrote them to a keyboard the studio never wrote: read back as the
    // configured keys; a key written otherwise is read from the firmware's terms.
    KeyboardToolKeys::Entries written = expected;
    // Entry 4 is mode 2's approve key, as the read-back below shows. The bytes e0 and 04 are the
    // HID codes of left Control and A, so a modifier is sent as a code of its own ahead of the
    // key.
    written[4].key = {QByteArray::fromHex("e004"), {}, "Ctrl A"};
    KeyboardToolKeyRecord::recordWritten(*defaults, QStringLiteral("C0:DE:51:4B:00:01"), written);
    // The studio has saved no sync record in this test, so the one returned is built from what the
    // daemon recorded.
    const std::optional<StudioSyncRecord> record = studio.loadSyncRecord();
    ASSERT_TRUE(record);
    // The whole key comes back with its ✗, which the written text lacks. An entry that matches
    // what the configuration publishes is therefore read as the configured key, not rebuilt from
    // the shortened text.
    EXPECT_EQ(record->draft.draft(QivletModeSlot::mode0).key(QivletKeyRole::reject), reject);
    const QivletKeyDraft other = record->draft.draft(QivletModeSlot::mode2).key(QivletKeyRole::approve);
    EXPECT_EQ(other.shortcut.hidCodes(), QByteArray::fromHex("e004"));
    EXPECT_EQ(other.description, QStringLiteral("Ctrl A"));
    // Turning the record back into tool keys must give exactly the entries written, so reading
    // them back loses nothing the daemon compares.
    EXPECT_EQ(StudioFactoryKeys::toolKeysOf(record->draft), written);
    EXPECT_EQ(record->draft.draft(QivletModeSlot::mode3), StudioFactoryKeys::shippedDraft().draft(QivletModeSlot::mode3))
        << "the rest as it ships";
}
