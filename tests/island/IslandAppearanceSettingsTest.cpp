/*
 * Checks how the island appearance settings read, clamp, store and announce their values, and how
 * those values reach a NimboBarState and a preview model. Tests seed UserDefaults directly to see
 * what a getter makes of a stored value, and look into the store to see what a setter left there.
 * A TempHome opens each test, ahead of the first access to the shared store. RecordedNotifications
 * gathers posted names and take() empties it, so a test drains it just before the step it
 * measures. Reading and writing treat some out-of-range values differently, so both directions are
 * covered.
 */
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"

#include "RecordedNotifications.h"
#include "foundation/UserDefaults.h"
#include "support/TempHome.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace S = NimboBarIslandAppearanceSettings;

namespace {

using Kind = NimboBarRestingStateKind;
using Module = NimboBarExpandedModule;
using Right = NimboBarRightSlotDisplay;
using Left = NimboBarLeftSlotDisplay;

// Expected lists hold this name exactly once, so both a missing post and a doubled one fail the
// comparison.
const QString kChanged = QStringLiteral("nimbobar.island.appearanceDidChange");

// The key constants in S are plain char strings while the store takes QString, so each use goes
// through this conversion.
QString appearanceKey(const char* name) { return QString::fromLatin1(name); }
UserDefaults& defaults() { return UserDefaults::standard(); }

// Builds the stored form of a module list. Taking raw texts rather than Module values lets a test
// store repeats, unknown names and wrong capitals.
QJsonArray texts(std::initializer_list<const char*> items)
{
    QJsonArray array;
    for (const char* item : items)
        array.append(QString::fromLatin1(item));
    return array;
}

// The full list in factory order: lightStrip, focusChip, oledPet, keyPad, magneticBase. Insert
// positions and move offsets in the tests below are worked out against this order.
QList<Module> all() { return NimboBarExpandedModules::defaultEnabledOrder(); }

}  // namespace

// With no key stored, every getter has to fall back to its own default. The literals are spelled
// out here, so changing a default also means changing this test.
TEST(NimboBarIslandAppearanceSettings, EmptyStoreReadsTheDefaults)
{
    TempHome home;
    // Recording begins before the getters run, so a post caused by a mere read would be caught.
    RecordedNotifications posted;
    EXPECT_EQ(S::islandWidth(), 450);
    EXPECT_TRUE(S::hoverExpandEnabled());
    EXPECT_EQ(S::hoverExpandDelayMs(), 100);
    EXPECT_TRUE(S::autoCollapseOnLeave());
    EXPECT_TRUE(S::hapticFeedbackEnabled());
    EXPECT_EQ(S::preferredDisplay(), S::PreferredDisplay::automatic);
    EXPECT_EQ(S::languageMode(), S::LanguageMode::system);
    EXPECT_TRUE(S::suppressForegroundNotifications());
    EXPECT_TRUE(S::replyInCompletionCard());
    EXPECT_EQ(S::editingStateKind(), Kind::automatic);
    EXPECT_TRUE(S::compactLightStripEnabled());
    EXPECT_EQ(S::previewSessionCount(), 3);
    // Covers every case of the enum: running shows the session count on the right by default, and
    // any other kind hides that slot. The left slot has one default for all kinds.
    for (const Kind kind : RawValues::allCases<Kind>()) {
        EXPECT_EQ(S::rightSlot(kind), kind == Kind::running ? Right::sessionCount : Right::hidden);
        EXPECT_EQ(S::leftSlot(kind), Left::statusLine);
    }
    // The enabled and disabled lists complement each other: with nothing stored the first is
    // complete and the second is empty.
    EXPECT_EQ(S::enabledExpandedModules(), all());
    EXPECT_TRUE(S::disabledExpandedModules().isEmpty());
    // Reading writes nothing back and posts nothing.
    EXPECT_TRUE(defaults().keys().isEmpty());
    EXPECT_TRUE(posted.take().isEmpty());
}

// Seeds the store without the setters, so it can hold texts and types the setters would not write.
// A value that is of the wrong type or not a case falls back to that setting's default, and the
// other settings are unaffected.
TEST(NimboBarIslandAppearanceSettings, StoredValuesOfEveryKind)
{
    TempHome home;
    defaults().setBool(appearanceKey(S::hoverExpandKey), false);
    defaults().setBool(appearanceKey(S::hapticFeedbackKey), false);
    defaults().setString(appearanceKey(S::autoCollapseOnLeaveKey), QStringLiteral("false"));  // another type: the default
    defaults().setString(appearanceKey(S::preferredDisplayKey), QStringLiteral("mouse"));
    defaults().setString(appearanceKey(S::languageModeKey), QStringLiteral("English"));  // not a case
    defaults().setString(appearanceKey(S::editingStateKindKey), QStringLiteral("waiting"));
    // Slots are stored under one key per side and kind, ending in the kind's stored text. For
    // Kind::automatic that text is "auto", not the enumerator's name.
    defaults().setString(QStringLiteral("nimbobar.island.rightSlot.auto"), QStringLiteral("statusLine"));  // a left-only text
    defaults().setString(QStringLiteral("nimbobar.island.rightSlot.space"), QStringLiteral("lever"));
    defaults().setString(QStringLiteral("nimbobar.island.leftSlot.running"), QStringLiteral("clock"));
    EXPECT_FALSE(S::hoverExpandEnabled());
    EXPECT_FALSE(S::hapticFeedbackEnabled());
    EXPECT_TRUE(S::autoCollapseOnLeave());
    EXPECT_EQ(S::preferredDisplay(), S::PreferredDisplay::mouse);
    EXPECT_EQ(S::languageMode(), S::LanguageMode::system);
    EXPECT_EQ(S::editingStateKind(), Kind::waiting);
    // "statusLine" is a case of the left slot but not of the right one, so the right slot reads as
    // its default, hidden.
    EXPECT_EQ(S::rightSlot(Kind::automatic), Right::hidden);
    EXPECT_EQ(S::rightSlot(Kind::space), Right::lever);
    EXPECT_EQ(S::leftSlot(Kind::running), Left::clock);
    // A right slot is stored for space but no left one. The two sides have separate keys, so the
    // left still reads as its default.
    EXPECT_EQ(S::leftSlot(Kind::space), Left::statusLine);
}

// For width, delay and preview count, a stored value and a written value go through different
// rules. Each table pairs an input with what should come out on that side.
TEST(NimboBarIslandAppearanceSettings, NumbersAreClampedOnReadAndWrite)
{
    TempHome home;
    // On reading, zero and below count as no width and give the default 450. Positive values are
    // clamped to 200 to 450, so 100 reads as 200 and 600 as 450, while the fraction in 320.5
    // survives.
    const struct {
        double stored;
        double read;
    } widthReads[] = {{0, 450}, {-5, 450}, {100, 200}, {600, 450}, {320.5, 320.5}};
    for (const auto& c : widthReads) {
        defaults().setDouble(appearanceKey(S::islandWidthKey), c.stored);
        EXPECT_EQ(S::islandWidth(), c.read) << c.stored;
    }
    // The setter has no notion of an unset width: 0 and -5 are clamped up to 200 rather than
    // becoming 450. NaN also has to land on 200, although it compares false with both bounds and a
    // plain pair of comparisons could let it through.
    const struct {
        double written;
        double stored;
    } widthWrites[] = {{0, 200}, {-5, 200}, {1000, 450}, {300, 300}, {std::nan(""), 200}};
    for (const auto& c : widthWrites) {
        S::setIslandWidth(c.written);
        EXPECT_EQ(defaults().doubleValue(appearanceKey(S::islandWidthKey)), c.stored) << c.written;
    }

    // A seeded delay (an old store, no choice recorded) and what the setter stores.
    const struct {
        // Without a recorded choice, exactly 1000 reads as 100, while its neighbours 999 and 1001
        // are returned unchanged. Zero and negative delays read as 100 too.
        qint64 stored;
        qint64 read;
    } delayReads[] = {{0, 100}, {-1, 100}, {999, 999}, {1001, 1001}, {1000, 100}, {250, 250}};
    // This loop has to run before the setter is used: once a choice is recorded, a stored 1000
    // reads as 1000 and the fifth row would fail.
    for (const auto& c : delayReads) {
        defaults().setInteger(appearanceKey(S::hoverExpandDelayMsKey), c.stored);
        EXPECT_EQ(S::hoverExpandDelayMs(), c.read) << c.stored;
    }
    // Neither seeding the delay nor reading it records a choice; that takes the setter.
    EXPECT_FALSE(defaults().contains(appearanceKey(S::hoverExpandDelayMsChosenKey)));
    // The setter raises anything under 100 to 100 and has no upper limit within these rows.
    // Writing 1000 reads back as 1000 here, unlike the seeded 1000 above, because the setter also
    // stores the chosen flag.
    const struct {
        qint64 written;
        qint64 stored;
        qint64 read;
    } delayWrites[] = {{50, 100, 100}, {1000, 1000, 1000}, {-3, 100, 100}, {1500, 1500, 1500}};
    for (const auto& c : delayWrites) {
        S::setHoverExpandDelayMs(c.written);
        EXPECT_EQ(defaults().integer(appearanceKey(S::hoverExpandDelayMsKey)), c.stored) << c.written;
        EXPECT_EQ(S::hoverExpandDelayMs(), c.read) << c.written;
    }
    EXPECT_EQ(defaults().boolValue(appearanceKey(S::hoverExpandDelayMsChosenKey)), true);

    // A stored count of zero or less reads as the default 3. Positive counts pass through, with 7
    // showing that the default is not a ceiling.
    const struct {
        qint64 stored;
        qint64 read;
    } countReads[] = {{0, 3}, {-2, 3}, {1, 1}, {7, 7}};
    for (const auto& c : countReads) {
        defaults().setInteger(appearanceKey(S::previewSessionCountKey), c.stored);
        EXPECT_EQ(S::previewSessionCount(), c.read) << c.stored;
    }
    // Written counts are raised to 1 instead of being replaced by the default, so 0 is stored as 1
    // although a seeded 0 reads as 3.
    for (const qint64 written : {0, -2}) {
        S::setPreviewSessionCount(written);
        EXPECT_EQ(defaults().integer(appearanceKey(S::previewSessionCountKey)), 1) << written;
    }
}

// Runs the writers one after another on the same store. The order of the list matters: the
// observer's count and the final module list both depend on it.
TEST(NimboBarIslandAppearanceSettings, EveryWriterStoresThenPostsOnce)
{
    TempHome home;
    RecordedNotifications posted;
    // Counts the notifications during which the light strip already reads as off.
    int observedWithValue = 0;
    // The callback reads the setting from inside the notification. If a setter posted before
    // storing, the light-strip write itself would still read as on and the count would come out
    // one short.
    const auto token = NotificationCenter::defaultCenter().observe(kChanged, nullptr, [&](const QVariantMap&) {
        // Stored before the observers run.
        observedWithValue += S::compactLightStripEnabled() ? 0 : 1;
    });
    const std::function<void()> writers[] = {
        [] { S::setIslandWidth(300); },
        [] { S::setHoverExpandEnabled(false); },
        [] { S::setHoverExpandDelayMs(300); },
        [] { S::setAutoCollapseOnLeave(false); },
        [] { S::setHapticFeedbackEnabled(false); },
        [] { S::setPreferredDisplay(S::PreferredDisplay::main); },
        [] { S::setLanguageMode(S::LanguageMode::english); },
        [] { S::setSuppressForegroundNotifications(false); },
        [] { S::setReplyInCompletionCard(false); },
        [] { S::setEditingStateKind(Kind::space); },
        [] { S::setCompactLightStripEnabled(false); },
        [] { S::setPreviewSessionCount(5); },
        [] { S::setRightSlot(Right::battery, Kind::waiting); },
        [] { S::setLeftSlot(Left::clock, Kind::waiting); },
        [] { S::setEnabledExpandedModules({Module::keyPad}); },
        [] { S::setExpandedModuleEnabled(Module::focusChip, true); },
        [] { S::moveEnabledExpandedModules({0}, 3); },
    };
    // take() empties the recorder on every round, so each writer is measured alone and must post
    // exactly one notification.
    for (const auto& write : writers) {
        write();
        EXPECT_EQ(posted.take(), QStringList{kChanged});
    }
    // The callback holds a reference to a local counter and the centre is shared, so the observer
    // has to be removed before this test returns.
    NotificationCenter::defaultCenter().unobserve(token);
    // The light-strip setter is the 11th of 17 writers. The setting reads as off from that post to
    // the last one, which makes 7.
    EXPECT_EQ(observedWithValue, 7);  // from the light-strip write on

    // Enum settings are stored as their texts, not as numbers.
    EXPECT_EQ(defaults().string(appearanceKey(S::preferredDisplayKey)), QStringLiteral("main"));
    EXPECT_EQ(defaults().string(appearanceKey(S::languageModeKey)), QStringLiteral("english"));
    EXPECT_EQ(defaults().string(appearanceKey(S::editingStateKindKey)), QStringLiteral("space"));
    EXPECT_EQ(defaults().string(QStringLiteral("nimbobar.island.rightSlot.waiting")), QStringLiteral("battery"));
    EXPECT_EQ(defaults().string(QStringLiteral("nimbobar.island.leftSlot.waiting")), QStringLiteral("clock"));
    // The last three writers build this list in steps. Setting keyPad stores keyPad, oledPet;
    // enabling focusChip puts it in front, giving focusChip, keyPad, oledPet; moving index 0 to 3
    // takes it to the end.
    EXPECT_EQ(defaults().array(appearanceKey(S::enabledExpandedModulesKey)), texts({"keyPad", "oledPet", "focusChip"}));
    // These six settings default to true, so a false in the store can only come from the writers
    // above.
    for (const char* k : {S::hoverExpandKey, S::autoCollapseOnLeaveKey, S::hapticFeedbackKey,
                          S::suppressForegroundNotificationsKey, S::replyInCompletionCardKey, S::compactLightStripEnabledKey})
        EXPECT_EQ(defaults().boolValue(appearanceKey(k)), false) << k;
}

// Whatever is stored, the list that is read has no repeats, no unknown names and always includes
// the pet. A missing pet goes in at the third place, or at the end of a shorter list.
TEST(NimboBarIslandAppearanceSettings, ModuleListsAreNormalised)
{
    TempHome home;
    // In the first row the second keyPad and "warpDrive" drop out, leaving two modules with the
    // pet after them. Names are case-sensitive, so "Keypad" is unknown, and a list with nothing
    // usable left reads as the full set. A single entry that is not a text discards the whole
    // array, even though "keyPad" stands beside it.
    const struct {
        const char* label;
        QJsonArray stored;
        QList<Module> read;
    } reads[] = {
        {"repeats and an unknown text", texts({"keyPad", "keyPad", "warpDrive", "lightStrip"}),
         {Module::keyPad, Module::lightStrip, Module::oledPet}},
        {"one", texts({"keyPad"}), {Module::keyPad, Module::oledPet}},
        {"pet third", texts({"magneticBase", "focusChip", "lightStrip"}),
         {Module::magneticBase, Module::focusChip, Module::oledPet, Module::lightStrip}},
        {"empty", QJsonArray{}, all()},
        {"only unknown", texts({"Keypad"}), all()},
        {"a number", QJsonArray{QStringLiteral("keyPad"), 3}, all()},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.label);
        defaults().setArray(appearanceKey(S::enabledExpandedModulesKey), c.stored);
        EXPECT_EQ(S::enabledExpandedModules(), c.read);
        EXPECT_EQ(defaults().array(appearanceKey(S::enabledExpandedModulesKey)), c.stored);  // never written back
    }
    // A bare text is not taken as a list of one; the wrong type reads as the full set.
    defaults().setString(appearanceKey(S::enabledExpandedModulesKey), QStringLiteral("keyPad"));
    EXPECT_EQ(S::enabledExpandedModules(), all());

    // An empty list behaves differently by direction: stored as it is, it reads as the full set,
    // but passed to the setter it becomes the pet alone.
    S::setEnabledExpandedModules({});
    EXPECT_EQ(defaults().array(appearanceKey(S::enabledExpandedModulesKey)), texts({"oledPet"}));
    // The setter normalises before storing. The second keyPad is dropped and the pet goes in at
    // index 2, which pushes focusChip to the fourth place.
    S::setEnabledExpandedModules({Module::keyPad, Module::lightStrip, Module::keyPad, Module::focusChip});
    EXPECT_EQ(defaults().array(appearanceKey(S::enabledExpandedModulesKey)), texts({"keyPad", "lightStrip", "oledPet", "focusChip"}));
    EXPECT_EQ(S::disabledExpandedModules(), QList<Module>{Module::magneticBase});
    EXPECT_TRUE(S::isExpandedModuleEnabled(Module::focusChip));
    EXPECT_FALSE(S::isExpandedModuleEnabled(Module::magneticBase));
}

// An enabled module is inserted before the first listed module that comes later in factory order,
// or appended if there is none. In the reordered list, keyPad therefore goes ahead of magneticBase
// at the front. A refused change returns a message and leaves the store alone.
TEST(NimboBarIslandAppearanceSettings, EnablingAndDisablingModules)
{
    TempHome home;
    RecordedNotifications posted;
    // These are the exact texts handed back to the user interface: one asks to keep at least one
    // expanded module, the other says the OLED Pet is the core of the island and cannot be turned
    // off.
    const QString keepOne = QStringLiteral("至少保留一个展开岛模块");
    const QString petStays = QStringLiteral("OLED Pet 为展开岛核心，不可关闭");
    const struct {
        const char* label;
        QList<Module> before;
        Module module;
        bool enabled;
        // Empty when the change is accepted, otherwise the reason for refusing it.
        std::optional<QString> message;
        QList<Module> after;
    } cases[] = {
        {"before a later one", {Module::keyPad, Module::oledPet}, Module::focusChip, true, {},
         {Module::focusChip, Module::keyPad, Module::oledPet}},
        {"appended", {Module::keyPad, Module::oledPet}, Module::magneticBase, true, {},
         {Module::keyPad, Module::oledPet, Module::magneticBase}},
        {"already there", {Module::keyPad, Module::oledPet}, Module::keyPad, true, {}, {Module::keyPad, Module::oledPet}},
        {"in a reordered list", {Module::magneticBase, Module::oledPet, Module::lightStrip}, Module::keyPad, true, {},
         {Module::keyPad, Module::magneticBase, Module::oledPet, Module::lightStrip}},
        {"removed", {Module::keyPad, Module::oledPet, Module::lightStrip}, Module::keyPad, false, {},
         {Module::oledPet, Module::lightStrip}},
        {"absent one", {Module::keyPad, Module::oledPet}, Module::lightStrip, false, {}, {Module::keyPad, Module::oledPet}},
        {"the pet", all(), Module::oledPet, false, petStays, all()},
        {"the last but the pet", {Module::oledPet}, Module::keyPad, false, keepOne, {Module::oledPet}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        S::setEnabledExpandedModules(c.before);
        // Captured after the setter has run, because the setter may have normalised the list given
        // in the table.
        const auto storedBefore = defaults().array(appearanceKey(S::enabledExpandedModulesKey));
        // Discards the post from setting up the case, so that what follows counts only the call
        // under test.
        posted.take();
        EXPECT_EQ(S::setExpandedModuleEnabled(c.module, c.enabled), c.message);
        EXPECT_EQ(S::enabledExpandedModules(), c.after);
        if (c.message) {
            EXPECT_TRUE(posted.take().isEmpty());
            EXPECT_EQ(defaults().array(appearanceKey(S::enabledExpandedModulesKey)), storedBefore);
        } else {
            // An accepted call posts even when the list stays the same, as in the rows "already
            // there" and "absent one".
            EXPECT_EQ(posted.take(), QStringList{kChanged});
        }
    }
}

// The destination is an insert position in the list as it stood before anything was taken out.
// Moving index 1 to 3 therefore shifts a module by one place: once it is removed, position 3 has
// become 2.
TEST(NimboBarIslandAppearanceSettings, MovingModules)
{
    TempHome home;
    const struct {
        const char* label;
        // Offsets 0 and 3 with destination 2 take out lightStrip and keyPad. One of them stood
        // before the destination, so both go in at index 1 of the remaining three, in their old
        // order. Offsets outside the list are skipped and leave nothing to move.
        QList<int> offsets;
        int destination;
        QList<Module> after;
    } cases[] = {
        {"first to the end", {0}, 5, {Module::focusChip, Module::oledPet, Module::keyPad, Module::magneticBase, Module::lightStrip}},
        {"last to the front", {4}, 0, {Module::magneticBase, Module::lightStrip, Module::focusChip, Module::oledPet, Module::keyPad}},
        {"down one", {1}, 3, {Module::lightStrip, Module::oledPet, Module::focusChip, Module::keyPad, Module::magneticBase}},
        {"two apart, kept in order", {0, 3}, 2, {Module::focusChip, Module::lightStrip, Module::keyPad, Module::oledPet, Module::magneticBase}},
        {"onto itself", {2}, 2, all()},
        {"out of range ignored", {9, -1}, 99, all()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts every case from the factory order again; otherwise the moves would add up.
        S::setEnabledExpandedModules(all());
        S::moveEnabledExpandedModules(c.offsets, c.destination);
        EXPECT_EQ(S::enabledExpandedModules(), c.after);
    }
}

// Checks that sync picks the resting kind from the activity, reads the slots stored for that kind,
// and fills in the status texts to match.
TEST(NimboBarIslandAppearanceSettings, SyncCopiesTheSettingsIntoTheState)
{
    TempHome home;
    // The two stored slots belong to different kinds, so a row that looked up the wrong kind would
    // show the wrong slot.
    S::setRightSlot(Right::lever, Kind::running);
    S::setLeftSlot(Left::battery, Kind::automatic);
    S::setCompactLightStripEnabled(false);
    defaults().setInteger(appearanceKey(S::previewSessionCountKey), 0);
    S::setIslandWidth(320);
    S::setEnabledExpandedModules({Module::keyPad});
    // Created after the setup writes, so the closing check covers sync alone.
    RecordedNotifications posted;

    // Either voice recording or a running agent is enough for the running kind, which shows the
    // name passed to sync and the pause mark. At rest that name is ignored in favour of "NimboBar"
    // and "idle".
    const struct {
        const char* label;
        bool voiceRecording, agentRunning;
        Kind kind;
        Right right;
        Left left;
        const char* primary;
        const char* secondary;
        bool pause;
    } cases[] = {
        {"voice", true, false, Kind::running, Right::lever, Left::statusLine, "Cursor", "editing", true},
        {"agent", false, true, Kind::running, Right::lever, Left::statusLine, "Cursor", "editing", true},
        {"at rest", false, false, Kind::automatic, Right::hidden, Left::battery, "NimboBar", "idle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new state for each row keeps values and signals of the previous row out of the
        // comparison.
        NimboBarState state;
        state.setVoiceRecording(c.voiceRecording);
        // Fixes the order in which listeners hear of the changes: kind first, then modules, then
        // the pause mark.
        QStringList order;
        QObject::connect(&state, &NimboBarState::compactRestingStateKindChanged, [&] { order << "kind"; });
        QObject::connect(&state, &NimboBarState::enabledExpandedModulesChanged, [&] { order << "modules"; });
        QObject::connect(&state, &NimboBarState::compactShowsPauseIndicatorChanged, [&] { order << "pause"; });
        S::sync(state, c.agentRunning, QStringLiteral("Cursor"));
        EXPECT_EQ(order, (QStringList{"kind", "modules", "pause"}));
        EXPECT_EQ(state.compactRestingStateKind(), c.kind);
        EXPECT_EQ(state.compactRightSlot(), c.right);
        EXPECT_EQ(state.compactLeftSlot(), c.left);
        EXPECT_FALSE(state.compactLightStripEnabled());
        EXPECT_EQ(state.compactSessionCount(), std::nullopt) << "the preview count stays in the previews";
        EXPECT_EQ(state.islandWidth(), 320);
        // Only keyPad was set; the pet was added when the list was stored.
        EXPECT_EQ(state.enabledExpandedModules(), (QList<Module>{Module::keyPad, Module::oledPet}));
        EXPECT_EQ(state.compactStatusPrimary(), QString::fromUtf8(c.primary));
        EXPECT_EQ(state.compactStatusSecondary(), QString::fromUtf8(c.secondary));
        EXPECT_EQ(state.compactShowsPauseIndicator(), c.pause);
    }
    EXPECT_TRUE(posted.take().isEmpty());
}

// A preview combines three sources: arguments, stored settings for whatever is left out, and live
// values from the state. The table covers the status texts, which depend on both the previewed
// kind and the live kind.
TEST(NimboBarIslandAppearanceSettings, PreviewModelByKind)
{
    TempHome home;
    S::setLeftSlot(Left::deviceName, Kind::space);
    S::setCompactLightStripEnabled(false);
    NimboBarState state;
    state.setKeyboardConnected(true);
    state.setBatteryLevel(64);
    state.setLeverKnown(true);
    state.setLeverIsAuto(true);
    state.setVoiceListening(true);
    state.setAgentStatus(NimboBarAgentStatus::coding);
    state.setDeviceName(QStringLiteral("Qivlet K1"));
    RecordedNotifications posted;

    // The automatic preview copies the live status while the live kind is automatic or running,
    // and otherwise shows "NimboBar" and "idle". The running preview takes just the live name,
    // with "Claude" when that is empty. The space and waiting previews use fixed texts.
    const struct {
        const char* label;
        Kind liveKind;
        const char* livePrimary;
        Kind kind;
        const char* primary;
        const char* secondary;
        bool pause;
    } cases[] = {
        {"auto, live auto", Kind::automatic, "Codex", Kind::automatic, "Codex", "live", true},
        {"auto, live running", Kind::running, "Codex", Kind::automatic, "Codex", "live", true},
        {"auto, live waiting", Kind::waiting, "Codex", Kind::automatic, "NimboBar", "idle", false},
        {"auto, live space", Kind::space, "Codex", Kind::automatic, "NimboBar", "idle", false},
        {"space", Kind::running, "Codex", Kind::space, "Space", "idle", false},
        {"running", Kind::automatic, "Codex", Kind::running, "Codex", "editing", true},
        {"running, no live primary", Kind::automatic, "", Kind::running, "Claude", "editing", true},
        {"waiting", Kind::running, "Codex", Kind::waiting, "NimboBar", "waiting", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        state.setCompactRestingStateKind(c.liveKind);
        state.setCompactStatusPrimary(QString::fromUtf8(c.livePrimary));
        // "live" and the pause mark are set in every row, so a preview that copies them can be
        // told from one that makes up its own.
        state.setCompactStatusSecondary(QStringLiteral("live"));
        state.setCompactShowsPauseIndicator(true);
        // Without a left slot argument, the one stored for the previewed kind is used, and the
        // light strip likewise comes from the settings.
        const NimboBarCompactNotchModel model = S::previewModel(c.kind, Right::clock, std::nullopt, -4, state);
        EXPECT_EQ(model.restingStateKind, c.kind);
        EXPECT_EQ(model.statusPrimary, QString::fromUtf8(c.primary));
        EXPECT_EQ(model.statusSecondary, QString::fromUtf8(c.secondary));
        EXPECT_EQ(model.showsPauseIndicator, c.pause);
        EXPECT_EQ(model.rightSlot, Right::clock);
        EXPECT_EQ(model.sessionCount, -4);  // as passed
        EXPECT_EQ(model.leftSlot, c.kind == Kind::space ? Left::deviceName : Left::statusLine);
        EXPECT_FALSE(model.lightStripEnabled);
    }
    // Arguments win over the store: focusTimer replaces the stored deviceName, and the strip is on
    // although the setting is off.
    const NimboBarCompactNotchModel given = S::previewModel(Kind::space, Right::hidden, Left::focusTimer, 2, state, true);
    EXPECT_EQ(given.leftSlot, Left::focusTimer);
    EXPECT_TRUE(given.lightStripEnabled);
    EXPECT_TRUE(given.keyboardConnected);
    EXPECT_EQ(given.batteryLevel, 64);
    EXPECT_TRUE(given.leverKnown);
    EXPECT_TRUE(given.leverIsAuto);
    EXPECT_TRUE(given.voiceListening);
    // Listening and recording are carried over separately; only listening was set on the state.
    EXPECT_FALSE(given.voiceRecording);
    EXPECT_EQ(given.agentStatus, NimboBarAgentStatus::coding);
    EXPECT_EQ(given.deviceName, QStringLiteral("Qivlet K1"));
    EXPECT_TRUE(posted.take().isEmpty());
}
