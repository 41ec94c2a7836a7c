/*
 * Pins NimboBarState, the object that holds what the island shows: its starting values, the
 * signals its writes send, what its setters accept and how call runs a callback by name. The
 * starting width comes from the settings, which clamp it when reading; the state's own setters
 * clamp nothing. Properties with an optional or list type have a second setter for QML, ending in
 * Value, that checks the type first. The tests construct a TempHome before any state, since the
 * constructor reads the stored width.
 */
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"

#include "foundation/UserDefaults.h"
#include "support/TempHome.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString kWidthKey = QString::fromLatin1(NimboBarIslandAppearanceSettings::islandWidthKey);

}  // namespace

// A missing, zero or negative width gives 450, and a positive one is clamped to 200 to 450: 150
// becomes 200 and 600 becomes 450, while 320 and 200.5 pass unchanged. A width stored as text is
// not converted, so "320" gives 450 as well.
TEST(NimboBarState, InitialIslandWidthFollowsTheStoredSetting)
{
    TempHome home;
    UserDefaults& defaults = UserDefaults::standard();
    const struct {
        const char* label;
        // A function and not a value, because the cases differ in the type they store, and one
        // removes the key. It runs inside the loop, just before the width is read.
        std::function<void()> store;
        double width;
    } cases[] = {
        {"none", [&] { defaults.remove(kWidthKey); }, 450},
        {"0", [&] { defaults.setDouble(kWidthKey, 0); }, 450},
        {"-5", [&] { defaults.setDouble(kWidthKey, -5); }, 450},
        {"150", [&] { defaults.setDouble(kWidthKey, 150); }, 200},
        {"600", [&] { defaults.setDouble(kWidthKey, 600); }, 450},
        {"320", [&] { defaults.setDouble(kWidthKey, 320); }, 320},
        {"200.5", [&] { defaults.setDouble(kWidthKey, 200.5); }, 200.5},
        {"integer 320", [&] { defaults.setInteger(kWidthKey, 320); }, 320},
        {"text 320", [&] { defaults.setString(kWidthKey, QStringLiteral("320")); }, 450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Comes before the state is constructed, and replaces or removes the 250 that the previous
        // round left under the same key.
        c.store();
        EXPECT_EQ(NimboBarIslandAppearanceSettings::islandWidth(), c.width);
        NimboBarState state;
        EXPECT_EQ(state.islandWidth(), c.width);
        // Read once: a later change of the setting leaves the state alone.
        defaults.setDouble(kWidthKey, 250);
        // 250 is within the range and is no case's expected width, so a state that read the
        // setting again would be caught here.
        EXPECT_EQ(state.islandWidth(), c.width);
    }
}

TEST(NimboBarState, StartsWithTheDocumentedValues)
{
    TempHome home;
    const NimboBarState state;
    EXPECT_FALSE(state.keyboardConnected());
    EXPECT_EQ(state.batteryLevel(), 0);
    // No name is distinct from an empty name; the session count and the live state below are
    // optional in the same way.
    EXPECT_EQ(state.deviceName(), std::nullopt);
    EXPECT_FALSE(state.leverIsAuto());
    EXPECT_FALSE(state.leverKnown());
    EXPECT_FALSE(state.voiceListening());
    EXPECT_FALSE(state.voiceRecording());
    EXPECT_EQ(state.compactStatusPrimary(), QStringLiteral("Claude"));
    EXPECT_EQ(state.compactStatusSecondary(), QStringLiteral("editing"));
    EXPECT_TRUE(state.compactShowsPauseIndicator());
    EXPECT_EQ(state.compactRestingStateKind(), NimboBarRestingStateKind::automatic);
    EXPECT_EQ(state.compactRightSlot(), NimboBarRightSlotDisplay::hidden);
    EXPECT_EQ(state.compactLeftSlot(), NimboBarLeftSlotDisplay::statusLine);
    EXPECT_TRUE(state.compactLightStripEnabled());
    EXPECT_EQ(state.compactSessionCount(), std::nullopt);
    EXPECT_EQ(state.compactSideWidth(), 135);
    // The one figure here that depends on the defaults: with nothing stored the setting reads as
    // 450.
    EXPECT_EQ(state.islandWidth(), 450);
    EXPECT_EQ(state.enabledExpandedModules(),
              (QList<NimboBarExpandedModule>{NimboBarExpandedModule::lightStrip, NimboBarExpandedModule::focusChip,
                                             NimboBarExpandedModule::oledPet, NimboBarExpandedModule::keyPad,
                                             NimboBarExpandedModule::magneticBase}));
    EXPECT_EQ(state.agentStatus(), NimboBarAgentStatus::idle);
    // A null and an empty QString compare equal, so either would pass.
    EXPECT_EQ(state.agentTaskTitle(), QString());
    EXPECT_EQ(state.agentProgress(), 0);
    EXPECT_FALSE(state.agentRunning());
    EXPECT_EQ(state.liveIDEStateValue(), std::nullopt);
}

// Setters must not skip equal values. The test walks the meta-object and not a list of names, so a
// new property is covered as soon as it is declared, provided it can be written and has a notify
// signal.
TEST(NimboBarState, EveryWriteAnnouncesItselfAlsoWhenTheValueIsEqual)
{
    TempHome home;
    NimboBarState state;
    const QMetaObject& meta = NimboBarState::staticMetaObject;
    int published = 0;
    // Starting at propertyOffset leaves out objectName, which is inherited from QObject.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        SCOPED_TRACE(property.name());
        ASSERT_TRUE(property.hasNotifySignal());
        ++published;
        // Both spies are created anew for each property, so their counts start at zero and one
        // write must give one signal of its own and one general changed.
        QSignalSpy own(&state, property.notifySignal());
        QSignalSpy any(&state, &NimboBarState::changed);
        // The same value written back, once from C++ through the setter and once as QML writes.
        ASSERT_TRUE(property.write(&state, property.read(&state)));
        EXPECT_EQ(own.count(), 1);
        EXPECT_EQ(any.count(), 1);
    }
    // Keeps the loop from passing on an empty list; the number has to be raised when a property is
    // added.
    EXPECT_EQ(published, 25);

    QSignalSpy battery(&state, &NimboBarState::batteryLevelChanged);
    QSignalSpy any(&state, &NimboBarState::changed);
    // 0 is already the starting level, so neither call changes anything, and yet both must signal.
    state.setBatteryLevel(0);
    state.setBatteryLevel(0);
    EXPECT_EQ(battery.count(), 2);
    EXPECT_EQ(any.count(), 2);
}

// The state keeps what it is given, so whoever draws from it must cope with a battery level of 250
// or a negative count. Even the width stays 10 here, although the same number in the settings
// would read as 200.
TEST(NimboBarState, StoresOutOfRangeValuesUnchanged)
{
    TempHome home;
    NimboBarState state;
    state.setBatteryLevel(250);
    state.setCompactSessionCount(-4);
    state.setAgentProgress(1.7);
    state.setIslandWidth(10);
    state.setCompactSideWidth(-1);
    state.setLiveIDEStateValue(99);
    state.setEnabledExpandedModules({});
    EXPECT_EQ(state.batteryLevel(), 250);
    EXPECT_EQ(state.compactSessionCount(), -4);
    EXPECT_EQ(state.agentProgress(), 1.7);
    EXPECT_EQ(state.islandWidth(), 10);
    EXPECT_EQ(state.compactSideWidth(), -1);
    EXPECT_EQ(state.liveIDEStateValue(), 99);
    EXPECT_TRUE(state.enabledExpandedModules().isEmpty());
}

// A value of the wrong kind is dropped: the old value stays and no signal is sent. An invalid or
// null variant is not wrong but clears an optional.
TEST(NimboBarState, QmlFormsOfTheOptionalAndListPropertiesRefuseWhatTheyCannotMean)
{
    TempHome home;
    NimboBarState state;
    QSignalSpy any(&state, &NimboBarState::changed);

    state.setDeviceNameValue(QStringLiteral("Qivlet K1"));
    EXPECT_EQ(state.deviceName(), QStringLiteral("Qivlet K1"));
    state.setDeviceNameValue(QString());  // an empty name is a name
    EXPECT_EQ(state.deviceName(), QString());
    // A number is not turned into text, so the name stays the empty one set before.
    state.setDeviceNameValue(5);
    EXPECT_EQ(state.deviceName(), QString());
    state.setDeviceNameValue(QVariant());
    EXPECT_EQ(state.deviceName(), std::nullopt);
    EXPECT_TRUE(state.deviceNameValue().isNull());

    // JavaScript numbers may arrive as doubles, so 0.0 counts as module 0. The given order is kept
    // and not sorted.
    state.setEnabledExpandedModulesValue({4, 0.0});
    EXPECT_EQ(state.enabledExpandedModules(),
              (QList<NimboBarExpandedModule>{NimboBarExpandedModule::magneticBase, NimboBarExpandedModule::lightStrip}));
    EXPECT_EQ(state.enabledExpandedModulesValue(), (QVariantList{4, 0}));
    // One bad entry refuses the whole list: 1 is a module but 5 is past the last, so nothing of
    // {1, 5} is taken. Fractions and stored texts are refused as well.
    for (const QVariantList& bad : {QVariantList{1, 5}, QVariantList{-1}, QVariantList{2.5}, QVariantList{QStringLiteral("oledPet")}}) {
        state.setEnabledExpandedModulesValue(bad);
        EXPECT_EQ(state.enabledExpandedModules().size(), 2);
    }

    state.setLiveIDEStateValueValue(3);
    EXPECT_EQ(state.liveIDEStateValue(), 3);
    // 2.5 is neither rounded nor cut to 2; the 3 from before stays.
    state.setLiveIDEStateValueValue(2.5);
    state.setLiveIDEStateValueValue(QStringLiteral("two"));
    EXPECT_EQ(state.liveIDEStateValue(), 3);
    // A variant holding nullptr is how a JavaScript null can arrive, and it clears the value just
    // as an invalid variant does.
    state.setLiveIDEStateValueValue(QVariant::fromValue(nullptr));
    EXPECT_EQ(state.liveIDEStateValue(), std::nullopt);

    state.setCompactSessionCountValue(2);
    EXPECT_EQ(state.compactSessionCount(), 2);
    state.setCompactSessionCountValue(1.5);
    EXPECT_EQ(state.compactSessionCount(), 2);
    state.setCompactSessionCountValue(QVariant());
    EXPECT_EQ(state.compactSessionCount(), std::nullopt);
    EXPECT_TRUE(state.compactSessionCountValue().isNull());

    // Accepted writes only: four names, one list, three light states, two session counts.
    EXPECT_EQ(any.count(), 3 + 1 + 2 + 2);
}

TEST(NimboBarState, CallRunsASetCallbackOnceAndTellsWhetherOneWasSet)
{
    TempHome home;
    NimboBarState state;
    // Pointers to members, joined by index with the names below, so both lists must keep the same
    // order.
    std::function<void()> NimboBarState::* const callbacks[] = {
        &NimboBarState::onOpenMainWindow, &NimboBarState::onOpenVoiceAgent, &NimboBarState::onOpenDevice,
        &NimboBarState::onOpenApprove,    &NimboBarState::onOpenOLED,       &NimboBarState::onOpenVoice,
        &NimboBarState::onKeyRecord,      &NimboBarState::onKeyApprove,     &NimboBarState::onKeyReject,
        &NimboBarState::onKeySwitch,      &NimboBarState::onIslandCompact,  &NimboBarState::onIslandAppear,
        &NimboBarState::onIslandInteractionSound,
    };
    const char* names[] = {"onOpenMainWindow", "onOpenVoiceAgent", "onOpenDevice",   "onOpenApprove", "onOpenOLED",
                           "onOpenVoice",      "onKeyRecord",      "onKeyApprove",   "onKeyReject",   "onKeySwitch",
                           "onIslandCompact",  "onIslandAppear",   "onIslandInteractionSound"};
    std::map<std::string, int> runs;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        // Asked before this callback is set but after the earlier ones are, so a name that wrongly
        // led to one of those would return true.
        EXPECT_FALSE(state.call(QLatin1String(names[i])));
        state.*callbacks[i] = [&runs, name = std::string(names[i])] { ++runs[name]; };
    }
    // Runs with all thirteen set. After calling onOpenDevice the map must hold that name once and
    // nothing else, which shows both a wrong target and a double run.
    for (const char* name : names) {
        EXPECT_TRUE(state.call(QLatin1String(name))) << name;
        EXPECT_EQ(runs, (std::map<std::string, int>{{name, 1}})) << name;
        runs.clear();
    }

    std::vector<bool> hovers;
    EXPECT_FALSE(state.call(QStringLiteral("onIslandHoverChanged"), true));
    state.onIslandHoverChanged = [&hovers](bool over) { hovers.push_back(over); };
    EXPECT_TRUE(state.call(QStringLiteral("onIslandHoverChanged"), true));
    EXPECT_TRUE(state.call(QStringLiteral("onIslandHoverChanged"), false));
    // This callback needs a bool. Without an argument, or with the text "true", call returns false
    // and does not run it, which is why hovers ends with two entries.
    EXPECT_FALSE(state.call(QStringLiteral("onIslandHoverChanged")));
    EXPECT_FALSE(state.call(QStringLiteral("onIslandHoverChanged"), QStringLiteral("true")));
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));

    // Names match exactly, including case, and the empty string names no callback.
    for (const char* unknown : {"onOpenSettings", "onopendevice", ""})
        EXPECT_FALSE(state.call(QLatin1String(unknown))) << unknown;
}

// call has to keep the running function alive by itself, for example by running a copy, because
// the callback may clear the member it was started from.
TEST(NimboBarState, ACallbackMayReplaceItselfWhileItRuns)
{
    TempHome home;
    NimboBarState state;
    QStringList seen;
    // The capture lives on the heap, so running on after the replacement would read freed memory.
    state.onKeySwitch = [&state, &seen, tag = QStringLiteral("first switch")] {
        // Assigning nullptr destroys the function held in the member; the next line then still
        // reads its own captured tag.
        state.onKeySwitch = nullptr;
        seen << tag;
    };
    EXPECT_TRUE(state.call(QStringLiteral("onKeySwitch")));
    // The member is empty by now, so the second call finds nothing to run and the tag is recorded
    // only once.
    EXPECT_FALSE(state.call(QStringLiteral("onKeySwitch")));
    EXPECT_EQ(seen, QStringList{QStringLiteral("first switch")});
}
