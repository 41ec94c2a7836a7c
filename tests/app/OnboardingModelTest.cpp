/*
 * Checks the plain values beneath the onboarding: the steps and their numbers, the permission
 * state, and the kinds that turn this state into titles, details and actions. No model, store or
 * service takes part. The tests start from a state with everything granted and switch off what a
 * case is about, so a result can be traced to those flags. Steps and kinds are checked in both
 * directions, from a step to its kinds and back.
 */
#include "app/diagnostics/SystemSettingsLinks.h"
#include "app/onboarding/QivletOnboardingPermissionKind.h"
#include "app/onboarding/QivletOnboardingPermissionState.h"
#include "app/onboarding/QivletOnboardingStep.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Kind = QivletOnboardingPermissionKind;
using Step = QivletOnboardingStep;
namespace Kinds = QivletOnboardingPermissionKinds;

// The values go in by position, so a field added or moved in the struct shifts those after it. The
// tests rely on two of the false ones: `isRecording`, which one turns true to make a difference,
// and `bluetoothSettingsAvailable`, which decides the Bluetooth row's action.
QivletOnboardingPermissionState allGranted()
{
    return {true, true, true, true, true, true, true, true, "relay", "speech", false, "", "", "speech", false, "", "", false};
}

}  // namespace

TEST(QivletOnboardingStep, IsMadeFromZeroToThreeOnlyAndListsItsStepsInOrder)
{
    // The two extremes catch a number narrowed before its range is checked: the low 32 bits of the
    // smallest qint64 are all zero, so a cut to int would turn it into welcome.
    const std::pair<qint64, std::optional<Step>> cases[] = {
        {0, Step::welcome},   {1, Step::dialogPermissions}, {2, Step::settingsPermissions}, {3, Step::tryInput},
        {4, std::nullopt},    {7, std::nullopt},            {-1, std::nullopt},
        {std::numeric_limits<qint64>::min(), std::nullopt}, {std::numeric_limits<qint64>::max(), std::nullopt},
    };
    for (const auto& [raw, step] : cases)
        EXPECT_EQ(QivletOnboardingSteps::fromRawValue(raw), step) << raw;

    QStringList labels;
    // Each step must survive the way to its number and back, and the labels gathered on the way
    // fix the order of the list.
    for (const Step step : QivletOnboardingSteps::allCases) {
        EXPECT_EQ(QivletOnboardingSteps::fromRawValue(QivletOnboardingSteps::rawValue(step)), step);
        labels << QivletOnboardingSteps::stepperLabel(step);
    }
    EXPECT_EQ(labels.join('|'), "欢迎|蓝牙与语音|按键权限|开始体验");
}

TEST(QivletOnboardingPermissionState, ComparesAllItsFieldsAndDerivesItsGroupedFlags)
{
    const QivletOnboardingPermissionState granted = allGranted();
    EXPECT_EQ(granted, allGranted());
    QivletOnboardingPermissionState other = granted;
    other.speechStatusMessage = "another line";
    EXPECT_NE(other, granted) << "the last field counts too";
    // Starts again from the granted state, so this inequality rests on `isRecording` alone and not
    // on the text changed before.
    other = granted;
    other.isRecording = true;
    EXPECT_NE(other, granted);

    EXPECT_TRUE(granted.everyPermissionGranted());
    EXPECT_TRUE(granted.settingsPermissionsGranted());
    struct Case {
        const char* what;
        // A pointer to the member lets one loop switch off a different flag for each case.
        bool QivletOnboardingPermissionState::*flag;
        bool bluetoothReady, settingsGranted, paste;
    };
    // The groups overlap without being equal. Siri counts for the settings step but not for
    // pasting, while input monitoring and accessibility count for both. The microphone belongs to
    // none of the three groups, yet without it not every permission is granted.
    const Case cases[] = {
        {"Bluetooth off", &QivletOnboardingPermissionState::bluetoothPoweredOn, false, true, true},
        {"Bluetooth refused", &QivletOnboardingPermissionState::bluetoothPermissionGranted, false, true, true},
        {"no Siri", &QivletOnboardingPermissionState::siriEnabled, true, false, true},
        {"no input monitoring", &QivletOnboardingPermissionState::inputMonitoringGranted, true, false, false},
        {"no accessibility", &QivletOnboardingPermissionState::accessibilityGranted, true, false, false},
        {"no microphone", &QivletOnboardingPermissionState::microphoneGranted, true, true, true},
    };
    for (const Case& c : cases) {
        QivletOnboardingPermissionState state = allGranted();
        state.*c.flag = false;
        EXPECT_FALSE(state.everyPermissionGranted()) << c.what;
        EXPECT_EQ(state.bluetoothReady(), c.bluetoothReady) << c.what;
        EXPECT_EQ(state.settingsPermissionsGranted(), c.settingsGranted) << c.what;
        EXPECT_EQ(state.pasteGranted(), c.paste) << c.what;
    }
}

TEST(QivletOnboardingPermissionKind, EachStepListsItsKindsInOrderWithTheirTitles)
{
    // Welcome and the last step ask for nothing: their lists are empty, and joining an empty list
    // gives the empty text expected here.
    const std::pair<Step, const char*> cases[] = {
        {Step::welcome, ""},
        {Step::dialogPermissions, "蓝牙|麦克风|语音转写"},
        {Step::settingsPermissions, "按键注入|键盘监听"},
        {Step::tryInput, ""},
    };
    for (const auto& [step, titles] : cases) {
        QStringList shown;
        // Positions count within a step and start again at 0: the microphone is 1 in the dialog
        // step, and key injection is 0 in the settings step.
        int place = 0;
        for (const Kind kind : Kinds::kinds(step)) {
            shown << Kinds::title(kind);
            EXPECT_EQ(Kinds::step(kind), step);
            EXPECT_EQ(Kinds::position(kind), place++);
            // The desktop asks in no dialog: each request looks again.
            EXPECT_EQ(Kinds::buttonTitle(kind), "再检查一次");
        }
        EXPECT_EQ(shown.join('|'), titles);
    }
    // The lists hold 3 and 2 kinds, which must add up to all of them. A new kind left out of both
    // lists makes the sum too small and fails here.
    qsizetype listed = Kinds::kinds(Step::dialogPermissions).size() + Kinds::kinds(Step::settingsPermissions).size();
    EXPECT_EQ(listed, qsizetype(Kinds::allCases.size())) << "every kind belongs to one step";
}

TEST(QivletOnboardingPermissionKind, BluetoothCountsAsGrantedOnlyAuthorisedAndSwitchedOn)
{
    struct Case {
        bool authorised, poweredOn;
        const char* detail;
        bool granted;
    };
    // Authorisation is looked at before power: without it the text is the same whether the adapter
    // is on or off. Only the third case, with both, counts as granted.
    const Case cases[] = {
        {false, true, "系统的蓝牙服务（BlueZ）没有让 Qivlet Studio 使用蓝牙：请确认 bluetooth 服务正在运行，且当前用户可以使用蓝牙。", false},
        {false, false, "系统的蓝牙服务（BlueZ）没有让 Qivlet Studio 使用蓝牙：请确认 bluetooth 服务正在运行，且当前用户可以使用蓝牙。", false},
        {true, true, "蓝牙可用，可以扫描并连接键盘。", true},
        {true, false, "系统蓝牙当前关闭：请在桌面的快速设置或蓝牙设置中打开。", false},
    };
    for (const Case& c : cases) {
        QivletOnboardingPermissionState state = allGranted();
        state.bluetoothPermissionGranted = c.authorised;
        state.bluetoothPoweredOn = c.poweredOn;
        EXPECT_EQ(Kinds::detail(Kind::bluetooth, state), c.detail);
        EXPECT_EQ(Kinds::isGranted(Kind::bluetooth, state), c.granted);
        // A granted row offers no action at all, which is nullopt and not an empty title.
        EXPECT_EQ(Kinds::actionTitle(Kind::bluetooth, state), c.granted ? std::nullopt : std::optional<QString>("再检查一次"));
        // Where the desktop has Bluetooth settings, the row opens them.
        state.bluetoothSettingsAvailable = true;
        EXPECT_EQ(Kinds::actionTitle(Kind::bluetooth, state), c.granted ? std::nullopt : std::optional<QString>("打开蓝牙设置"));
    }

    // Every other kind follows its own flag alone.
    for (const Kind kind : Kinds::allCases) {
        // A fresh state for each kind. With everything granted no row offers an action, but each
        // still has a detail text to show.
        QivletOnboardingPermissionState state = allGranted();
        EXPECT_TRUE(Kinds::isGranted(kind, state));
        EXPECT_EQ(Kinds::actionTitle(kind, state), std::nullopt);
        EXPECT_FALSE(Kinds::detail(kind, state).isEmpty());
    }
}

TEST(QivletOnboardingPermissionKind, ItsPanesMakeTheCombinedListAndBluetoothAlsoTriesItsSettingsPane)
{
    QStringList panes;
    // The order of `allCases` matters here, because the panes gathered in this loop must form the
    // beginning of the combined list.
    for (const Kind kind : Kinds::allCases) {
        panes << Kinds::paneAddress(kind);
        const QStringList single = Kinds::singleRequestAddresses(kind);
        // The kind's own pane comes first in its request list; only Bluetooth has a second address
        // to fall back on.
        EXPECT_EQ(single.first(), Kinds::paneAddress(kind));
        EXPECT_EQ(single.size(), kind == Kind::bluetooth ? 2 : 1);
    }
    // The combined list keeps the Siri and Keyboard panes for a system that has them; here
    // the opener knows neither.
    panes << QString::fromLatin1(SystemSettingsLinks::siri) << QString::fromLatin1(SystemSettingsLinks::keyboard)
          << QString::fromLatin1(SystemSettingsLinks::privacy);
    // Compares the whole list, so a missing, repeated or moved pane fails as much as a wrong one.
    EXPECT_EQ(panes, SystemSettingsLinks::combinedList());
    EXPECT_EQ(Kinds::singleRequestAddresses(Kind::bluetooth).last(),
              "x-apple.systempreferences:com.apple.BluetoothSettings");
}
