/*
 * Tests the plain value that describes the compact island: how its status line is joined, when two
 * values are equal, and how one is taken from the live state. sample() is the shared reference,
 * with a value set for all seventeen fields. The equality tests change copies of it, and the state
 * test rebuilds it through setters and expects the same value back.
 */
#include "island/NimboBarCompactNotchModel.h"
#include "island/NimboBarState.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

// A new field in the model should get a value here that differs from its default, so that
// fromState failing to copy it shows up.
NimboBarCompactNotchModel sample()
{
    // Designated initialisers must follow the order in which the struct declares its fields, or
    // this does not compile.
    return {
        .restingStateKind = NimboBarRestingStateKind::running,
        .rightSlot = NimboBarRightSlotDisplay::battery,
        .leftSlot = NimboBarLeftSlotDisplay::deviceName,
        .sessionCount = 7,
        .statusPrimary = QStringLiteral("Claude"),
        .statusSecondary = QStringLiteral("editing"),
        .showsPauseIndicator = true,
        .voiceRecording = true,
        .voiceListening = true,
        .keyboardConnected = true,
        .batteryLevel = 82,
        .leverKnown = true,
        .leverIsAuto = true,
        .agentStatus = NimboBarAgentStatus::coding,
        .lightStripEnabled = true,
        .deviceName = QStringLiteral("Qivlet K1"),
        .notice = QStringLiteral("拨杆 → 手动批准"),
    };
}

}  // namespace

// Neither part is optional in the joined text: two empty parts still give the separator with both
// its spaces.
TEST(NimboBarCompactNotchModel, StatusLineAlwaysHasItsSeparator)
{
    const struct {
        const char* primary;
        const char* secondary;
        const char* line;
    } cases[] = {
        {"Claude", "editing", "Claude \u00B7 editing"},
        {"Cursor", "", "Cursor \u00B7 "},
        {"", "", " \u00B7 "},
        {"", "idle", " \u00B7 idle"},
    };
    for (const auto& c : cases) {
        NimboBarCompactNotchModel model;
        model.statusPrimary = QString::fromUtf8(c.primary);
        model.statusSecondary = QString::fromUtf8(c.secondary);
        EXPECT_EQ(model.statusLine(), QString::fromUtf8(c.line));
    }
}

// Starts from equal values and changes one field at a time, so a field left out of the comparison
// fails under its own name.
TEST(NimboBarCompactNotchModel, EqualOnlyWhenEveryFieldIs)
{
    const NimboBarCompactNotchModel base = sample();
    EXPECT_EQ(base, sample());

    // Nineteen rows for seventeen fields, since the two optional ones are both changed and
    // emptied. "claude" and "editing " differ from the sample only in case and in a trailing
    // space, so the comparison may neither fold case nor trim.
    const struct {
        const char* field;
        std::function<void(NimboBarCompactNotchModel&)> change;
    } differences[] = {
        {"restingStateKind", [](auto& m) { m.restingStateKind = NimboBarRestingStateKind::waiting; }},
        {"rightSlot", [](auto& m) { m.rightSlot = NimboBarRightSlotDisplay::clock; }},
        {"leftSlot", [](auto& m) { m.leftSlot = NimboBarLeftSlotDisplay::hidden; }},
        {"sessionCount", [](auto& m) { m.sessionCount = -7; }},
        {"no sessionCount", [](auto& m) { m.sessionCount = std::nullopt; }},
        {"statusPrimary", [](auto& m) { m.statusPrimary = QStringLiteral("claude"); }},
        {"statusSecondary", [](auto& m) { m.statusSecondary = QStringLiteral("editing "); }},
        {"showsPauseIndicator", [](auto& m) { m.showsPauseIndicator = false; }},
        {"voiceRecording", [](auto& m) { m.voiceRecording = false; }},
        {"voiceListening", [](auto& m) { m.voiceListening = false; }},
        {"keyboardConnected", [](auto& m) { m.keyboardConnected = false; }},
        {"batteryLevel", [](auto& m) { m.batteryLevel = 81; }},
        {"leverKnown", [](auto& m) { m.leverKnown = false; }},
        {"leverIsAuto", [](auto& m) { m.leverIsAuto = false; }},
        {"agentStatus", [](auto& m) { m.agentStatus = NimboBarAgentStatus::error; }},
        {"lightStripEnabled", [](auto& m) { m.lightStripEnabled = false; }},
        {"deviceName", [](auto& m) { m.deviceName = QStringLiteral("Qivlet K2"); }},
        {"deviceName absent", [](auto& m) { m.deviceName.reset(); }},
        {"notice", [](auto& m) { m.notice.clear(); }},
    };
    for (const auto& d : differences) {
        // Copied anew on each pass, so exactly one field differs from base.
        NimboBarCompactNotchModel other = base;
        d.change(other);
        EXPECT_NE(base, other) << d.field;
    }

    NimboBarCompactNotchModel absent = base;
    absent.deviceName.reset();
    NimboBarCompactNotchModel empty = base;
    empty.deviceName = QString();
    // No name and an empty name are different states: an empty optional never equals one that
    // holds a QString, even a null one.
    EXPECT_NE(absent, empty);
    NimboBarCompactNotchModel alsoAbsent = base;
    alsoAbsent.deviceName = std::nullopt;
    // reset() and assigning nullopt both leave the optional empty, so the two must be equal.
    EXPECT_EQ(absent, alsoAbsent);
}

// "Café" is four code units with U+00E9 and five with e plus U+0301. QString's own == compares
// code units and would call them different, so the model has to compare normalised text.
TEST(NimboBarCompactNotchModel, TextsCompareByCanonicalEquivalence)
{
    NimboBarCompactNotchModel composed = sample();
    NimboBarCompactNotchModel decomposed = sample();
    composed.statusPrimary = QStringLiteral("Caf\u00E9");
    decomposed.statusPrimary = QStringLiteral("Cafe\u0301");
    composed.statusSecondary = QStringLiteral("\u00E9");
    decomposed.statusSecondary = QStringLiteral("e\u0301");
    composed.deviceName = QStringLiteral("K\u00E9");
    decomposed.deviceName = QStringLiteral("Ke\u0301");
    EXPECT_EQ(composed, decomposed);

    // Compatibility forms are not canonical ones: the ligature "ﬁ" is not "fi".
    decomposed = composed;
    // NFC and NFD both leave U+FB01 as it is, while NFKC and NFKD would turn it into "fi" and make
    // these two models equal.
    composed.statusSecondary = QStringLiteral("\uFB01");
    decomposed.statusSecondary = QStringLiteral("fi");
    EXPECT_NE(composed, decomposed);
}

// Sets each field through its own setter to the value sample() has, so a field that is not copied,
// or is copied from the wrong place, breaks the equality.
TEST(NimboBarCompactNotchModel, FromStateIsASnapshotOfTheSeventeenFields)
{
    TempHome home;
    NimboBarState state;
    state.setCompactRestingStateKind(NimboBarRestingStateKind::running);
    state.setCompactRightSlot(NimboBarRightSlotDisplay::battery);
    state.setCompactLeftSlot(NimboBarLeftSlotDisplay::deviceName);
    state.setCompactSessionCount(7);
    state.setCompactStatusPrimary(QStringLiteral("Claude"));
    state.setCompactStatusSecondary(QStringLiteral("editing"));
    state.setCompactShowsPauseIndicator(true);
    state.setVoiceRecording(true);
    state.setVoiceListening(true);
    state.setKeyboardConnected(true);
    state.setBatteryLevel(82);
    state.setLeverKnown(true);
    state.setLeverIsAuto(true);
    state.setAgentStatus(NimboBarAgentStatus::coding);
    state.setCompactLightStripEnabled(true);
    state.setDeviceName(QStringLiteral("Qivlet K1"));
    state.setNotice(QStringLiteral("拨杆 → 手动批准"));

    const NimboBarCompactNotchModel model = NimboBarCompactNotchModel::fromState(state);
    EXPECT_EQ(model, sample());

    state.setCompactLightStripEnabled(false);
    // A new call reads the state as it is now, so the changed flag shows at once.
    EXPECT_FALSE(NimboBarCompactNotchModel::fromState(state).lightStripEnabled);
    state.setCompactStatusPrimary(QStringLiteral("Codex"));
    state.setBatteryLevel(5);
    state.setDeviceName(std::nullopt);
    // The model taken earlier must not follow the four changes made since: it holds copies and
    // keeps no link to the state.
    EXPECT_EQ(model, sample());
}
