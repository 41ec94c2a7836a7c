/*
 * Checks how a mode's voice key settings become routes and how a key event then finds its route. A
 * key goes from a HID usage to a virtual key code, and an event's raw flags go to a set of
 * modifiers; routes are matched on those two results. The tests take these steps one at a time,
 * then build whole route tables from drafts and compare their printed summaries. Last, they look
 * up routes by key, modifiers and current work mode. Nothing is shared between tests except the
 * constants and the draft helper.
 */
#include "studio/QivletKeyRole.h"
#include "studio/QivletStudioDraft.h"
#include "voice/VoiceKeyCodes.h"
#include "voice/VoiceRoutes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using M = ShortcutModifier;
// HID usages, not virtual key codes: the table below turns 0x6D into 79 and 0x6E into 80. Drafts
// hold the usage, while routes and events hold the code.
constexpr quint8 kHidF18 = 0x6D;
constexpr quint8 kHidF19 = 0x6E;

// The factory configuration with the listed modes' voice keys; the other modes'
// voice keys have no preset.
struct VoiceKey {
    // Declared because the second constructor would otherwise remove it, and draftWith needs a key
    // with no preset for modes that are not listed.
    VoiceKey() = default;
    // A lone preset means bare F19, so {VoicePreset::typeless} in the tables below is a key on F19
    // without modifiers.
    VoiceKey(VoicePreset preset, quint8 usage = kHidF19, QList<ShortcutModifier> modifiers = {})
        : preset(preset), usage(usage), modifiers(std::move(modifiers))
    {
    }
    std::optional<VoicePreset> preset;
    quint8 usage = kHidF19;
    QList<ShortcutModifier> modifiers;
};

// Overwrites the voice key of each slot in allCases, listed or not, so that no preset of the
// default draft slips into a test's expected routes. An unlisted mode ends up with bare F19 and an
// empty preset.
QivletStudioDraft draftWith(const std::map<QivletModeSlot, VoiceKey>& keys)
{
    QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        // mode and key are local objects, so the edits reach the draft only through updateKey and
        // then updateMode, in that order.
        QivletModeDraft mode = draft.draft(slot);
        QivletKeyDraft key = mode.key(QivletKeyRole::voice);
        const auto it = keys.find(slot);
        const VoiceKey wanted = it == keys.end() ? VoiceKey{} : it->second;
        key.voicePreset = wanted.preset;
        key.shortcut = ShortcutBinding(wanted.modifiers, wanted.usage);
        mode.updateKey(key);
        draft.updateMode(mode);
    }
    return draft;
}

}  // namespace

// Every usage 0-255: the table's codes where it has one, none elsewhere.
TEST(VoiceRoutesTest, HidUsagesMapToVirtualKeyCodes)
{
    // A sample of usages with their codes. The first one, 0x04, gives code 0, which is a real key
    // (A), so callers must test for an empty optional and not for zero.
    const std::map<int, int> expected{
        {0x04, 0},   {0x05, 11},  {0x1D, 6},   {0x1E, 18},  {0x27, 29},  {0x28, 36},  {0x29, 53},
        {0x2A, 51},  {0x2B, 48},  {0x2C, 49},  {0x39, 57},  {0x3A, 122}, {0x45, 111}, {0x4C, 117},
        {0x4F, 124}, {0x50, 123}, {0x51, 125}, {0x52, 126}, {0x68, 105}, {0x6C, 64},  {0x6D, 79},
        {0x6E, 80}};
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would not end.
    for (int usage = 0; usage <= 255; ++usage) {
        const auto code = VoiceKeyCodes::fromHidUsage(static_cast<quint8>(usage));
        // The gaps matter as much as the ranges: 0x2D, just past the first range, has no code, and
        // a route test below relies on that.
        const bool hasCode = (usage >= 0x04 && usage <= 0x2C) || usage == 0x39 || (usage >= 0x3A && usage <= 0x45)
                             || usage == 0x4C || (usage >= 0x4F && usage <= 0x52) || (usage >= 0x68 && usage <= 0x6E);
        EXPECT_EQ(code.has_value(), hasCode) << usage;
        if (const auto it = expected.find(usage); it != expected.end()) {
            // An empty optional compares unequal to a number, so a missing code fails here as
            // well.
            EXPECT_EQ(code, static_cast<quint16>(it->second)) << usage;
        }
    }
}

TEST(VoiceRoutesTest, KeyNamesAndLabels)
{
    // A code without a name falls back to "Key" and its number. That includes 18, which the usage
    // table does produce (from 0x1E), so having a code does not imply having a name.
    const std::pair<quint16, const char*> names[] = {
        {80, "F19"}, {34, "I"}, {46, "M"}, {0, "A"}, {6, "Z"}, {18, "Key 18"}, {126, "↑"},
        {49, "Space"}, {117, "ForwardDelete"}, {64, "F17"}, {179, "Key 179"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(VoiceKeyCodes::keyName(code), QString::fromUtf8(name)) << code;

    // The modifiers are given out of order on purpose here: the label has its own fixed order of
    // Ctrl, Alt, Shift, Super, whatever order the binding was built in. Option prints as Alt and
    // command as Super.
    EXPECT_EQ((VoiceTriggerBinding{80, {M::shift, M::control}}.displayLabel()), QStringLiteral("Ctrl+Shift+F19"));
    EXPECT_EQ((VoiceTriggerBinding{49, {M::command, M::shift, M::option, M::control}}.displayLabel()),
              QStringLiteral("Ctrl+Alt+Shift+Super+Space"));
    EXPECT_EQ((VoiceTriggerBinding{80, {}}.displayLabel()), QStringLiteral("F19"));
}

TEST(VoiceRoutesTest, EventFlagsGiveOnlyTheFourModifiers)
{
    using namespace VoiceRoutes;
    // Fn, caps lock and the low bits must drop out, or a plain key press with caps lock on would
    // not match a binding without modifiers.
    EXPECT_TRUE(normalizedModifierSet(kSecondaryFnFlag | kCapsLockFlag | 0x100 | 0x2).isEmpty());
    EXPECT_TRUE(normalizedModifierSet(0x810000).isEmpty());
    EXPECT_EQ(normalizedModifierSet(kShiftFlag | kCapsLockFlag), (VoiceModifierSet{M::shift}));
    EXPECT_NE(normalizedModifierSet(kShiftFlag), VoiceModifierSet{});
    EXPECT_EQ(normalizedModifierSet(kControlFlag | kOptionFlag | kShiftFlag | kCommandFlag),
              (VoiceModifierSet{M::control, M::option, M::shift, M::command}));
}

TEST(VoiceRoutesTest, DraftsGiveRouteTables)
{
    // Each case gives the voice keys and the expected summary. Summaries count modes from 1, so
    // mode0 prints as "Mode 1". The trigger follows the arrow, routes are separated by " / ", and
    // an added compatibility route carries a label after the dot. For example, mode1 relaying on
    // F18 gives its own F18 route plus a labelled one on F19, whereas dictation on F18 with a
    // relay on F19 already uses both keys and gains nothing.
    const struct {
        const char* name;
        std::map<QivletModeSlot, VoiceKey> keys;
        const char* summary;
    } cases[] = {
        {"no presets", {}, "未配置语音软件。"},
        {"dictation on F18, relay on F19",
         {{QivletModeSlot::mode0, {VoicePreset::claudeCode, kHidF18}}, {QivletModeSlot::mode1, {VoicePreset::typeless}}},
         "Mode 1 本机语音转写 ← F18 / Mode 2 F20 ← F19"},
        {"relay on F18 gets an F19 route",
         {{QivletModeSlot::mode1, {VoicePreset::wechat, kHidF18}}},
         "Mode 2 F20 ← F18 / Mode 2 F20 ← F19 · F20 F19 兼容"},
        {"first mode relaying on bare F19 gets a relaying F18 route",
         {{QivletModeSlot::mode0, {VoicePreset::doubao}}},
         "Mode 1 F20 ← F19 / Mode 1 F20 ← F18 · 旧版 F18 兼容"},
        {"first mode dictating with modifiers gets a dictating F18 route",
         {{QivletModeSlot::mode0, {VoicePreset::macOSNative, kHidF19, {M::shift, M::control}}}},
         "Mode 1 本机语音转写 ← Ctrl+Shift+F19 / Mode 1 本机语音转写 ← F18 · 旧版 F18 兼容"},
        {"custom on bare F19 relays with spaced name",
         {{QivletModeSlot::mode2, {VoicePreset::custom}}},
         "Mode 3 F20 ← F19"},
        {"custom with a modifier or another key gives nothing",
         {{QivletModeSlot::mode1, {VoicePreset::custom, kHidF19, {M::shift}}},
          {QivletModeSlot::mode2, {VoicePreset::custom, kHidF18}}},
         "未配置语音软件。"},
        {"codex gives nothing",
         {{QivletModeSlot::mode0, {VoicePreset::codex, kHidF18}}, {QivletModeSlot::mode3, {VoicePreset::kimiCode, 0x04}}},
         "Mode 4 本机语音转写 ← A"},
        {"a usage without key code gives no route at all",
         {{QivletModeSlot::mode0, {VoicePreset::typeless, 0x2D}}},
         "未配置语音软件。"},
    };
    // The case with usage 0x2D shows that a key without a code also yields no compatibility route:
    // the summary is the same as for an empty table.
    for (const auto& c : cases)
        EXPECT_EQ(VoiceRoutes::summary(VoiceRoutes::buildRoutes(draftWith(c.keys))), QString::fromUtf8(c.summary))
            << c.name;

    const QList<VoiceRoute> factory = VoiceRoutes::buildRoutes(QivletStudioDraft::defaultDraft());
    // Stops the test here on an empty list, since first() requires at least one element.
    ASSERT_FALSE(factory.isEmpty());
    EXPECT_EQ(factory.first().binding, (VoiceTriggerBinding{VoiceKeyCodes::kF18, {}}));
    EXPECT_EQ(factory.first().mode, QivletModeSlot::mode0);
    EXPECT_FALSE(factory.first().compatibilityLabel);
}

TEST(VoiceRoutesTest, SelectionPrefersTheWorkModeThenTableOrder)
{
    // One route on F18 (mode0) and three modes competing for bare F19 (mode1, mode2 and mode3), so
    // that the lookup has to choose.
    const QList<VoiceRoute> routes = VoiceRoutes::buildRoutes(draftWith({
        {QivletModeSlot::mode0, {VoicePreset::claudeCode, kHidF18}},
        {QivletModeSlot::mode1, {VoicePreset::typeless}},
        {QivletModeSlot::mode2, {VoicePreset::wechat}},
        {QivletModeSlot::mode3, {VoicePreset::custom}},
    }));
    // Key 80 is F19 and 79 is F18. In mode3, F19 picks mode3's own route; in mode0, which has none
    // on F19, it picks mode1, the first in the table. F18 in mode2 still reaches mode0. Shift or
    // control blocks a bare binding, but caps lock does not.
    const struct {
        quint16 key;
        quint64 flags;
        QivletModeSlot mode;
        std::optional<QivletModeSlot> routeMode;
    } cases[] = {
        {80, 0, QivletModeSlot::mode3, QivletModeSlot::mode3},
        {80, 0, QivletModeSlot::mode0, QivletModeSlot::mode1},
        {80, VoiceRoutes::kCapsLockFlag, QivletModeSlot::mode2, QivletModeSlot::mode2},
        {80, VoiceRoutes::kShiftFlag, QivletModeSlot::mode2, std::nullopt},
        {79, 0, QivletModeSlot::mode2, QivletModeSlot::mode0},
        {79, VoiceRoutes::kControlFlag, QivletModeSlot::mode0, std::nullopt},
        {0, 0, QivletModeSlot::mode0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto route = VoiceRoutes::matchingRoute(routes, c.key, VoiceRoutes::normalizedModifierSet(c.flags), c.mode);
        // No match becomes an empty optional, so cases that expect a route and cases that expect
        // none share one comparison.
        EXPECT_EQ(route ? std::optional(route->mode) : std::nullopt, c.routeMode) << c.key << " " << c.flags;
    }
    // A custom preset on bare F19 must relay F20 like the other relaying presets, which the mode
    // comparison above would not reveal.
    const auto mode3 = VoiceRoutes::matchingRoute(routes, 80, {}, QivletModeSlot::mode3);
    ASSERT_TRUE(mode3);
    EXPECT_EQ(mode3->action, VoiceRouteAction::relay(QStringLiteral("F20")));
}
