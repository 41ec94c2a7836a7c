#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// The display texts that name a macOS or Apple facility the user does not have on
// Linux (the native transcription, the ⌃ ⌥ ⌘ modifier symbols, System Settings
// paths, the Fn/Globe key …), each with the Linux words shown in its place. This is
// the one table of them: every view and model reads its words here, so the same
// facility reads the same everywhere. It changes only what is shown: stored raw
// values (a preset's "macOSNative"), wire bytes and HID usages stay as they are.
//
// A text whose documented form names such a facility, and that has no entry yet,
// gets one here; `documented` keeps that form so the two can be found side by side.
namespace LinuxWording {

enum class Text {
    // Terms, composed into the texts of the voice input.
    nativeTranscription,  // the application's own dictation (a voice preset, a route, the speech service)
    offlineTranscription,  // the built-in offline recogniser itself
    functionKeyPreset,     // the voice preset that has an outside voice app hold its key
    relayedKey,            // the key the relay holds for that app
    inputMonitoring,
    accessibility,
    pasteShortcut,

    // Modifier keys: each one's symbol on a key cap or button and in a shortcut's label.
    controlKey,
    optionKey,
    shiftKey,
    commandKey,
    // Between the modifiers and the key of a shortcut's label ("Ctrl+Shift+K").
    shortcutJoiner,
    leftCommandKey,
    rightCommandKey,
    // The two modifiers a user may switch on by mistake.
    commandOrControl,
    // Cursor's own shortcuts for accepting and rejecting a change.
    cursorAcceptReject,

    // Whole sentences.
    usbConfigurationNote,
    bluetoothOffHelp,
    bluetoothUnauthorizedHelp,
    bluetoothSettingsPath,
    agentBinaryMissing,
    agentProgramMissing,
    relayPermissionsMissing,
    relayPermissionSummary,  // %1 listening, %2 posting, %3 the time checked
    relayListening,
    relayNoRoute,
    relayHoldToggled,
    relayPresetHelp,
    relayPresetDefaultKey,
    relayNotListening,  // the permission diagnostics' relay state while it does not listen
    relayGroupTitle,    // the permission diagnostics' group of the relay to outside voice apps
    relayGroupTrigger,  // its first line
    // The label of the relay's compatibility route on F19.
    relayF19Compatibility,
    speechPermissionsNotChecked,
    speechPermissionSummary,  // %1 microphone, %2 speech recognition, %3 the time checked
    speechPermissionsMissing,
    speechPermissionsHint,
    speechPermissionsMissingTail,  // after "还缺" and the missing ones
    // The missing ones named after "还缺": the microphone and the speech recogniser.
    speechMissingMicrophone,
    speechMissingRecognizer,
    // No audio input: the audio server is not running or no microphone is attached.
    // Linux keeps no per-application microphone permission, so there is nothing to reset.
    microphoneUnavailable,
    openSettingsButton,
    relaunchHelp,  // the relaunch button's tool tip
    permissionsTip,
    emptyHistoryTip,  // the empty voice history's feature tip
    // The onboarding's permission rows: their texts and their buttons while missing.
    onboardingBluetoothMissing,
    onboardingBluetoothOff,
    onboardingMicrophone,
    onboardingSpeechRecognition,
    onboardingAccessibility,
    onboardingInputMonitoring,
    onboardingRequestButton,
    onboardingOpenSettingsButton,
    // The onboarding's welcome, its stepper and guide, and the two permission steps' headers.
    onboardingWelcomeHeading,
    onboardingWelcomeSubtitle,
    onboardingWelcomeStagedTitle,
    onboardingWelcomeStagedCard,
    onboardingRouteExplanation,
    onboardingDialogStep,  // the stepper's label and the guide's group
    onboardingDialogHeading,
    onboardingDialogExplanation,
    onboardingDialogSectionTitle,
    onboardingDialogSectionSubtitle,
    onboardingSettingsStep,
    onboardingSettingsGroup,
    onboardingSettingsHeading,
    onboardingSettingsExplanation,
    onboardingSettingsSectionTitle,
    onboardingSettingsSectionSubtitle,
    onboardingTryInputExplanation,
    // The help centre's topics.
    helpOverviewSubtitle,
    helpOverviewNote,
    helpCanvasVoiceKey,
    helpVoiceSubtitle,
    helpVoiceNativePreset,
    helpVoiceRelayPreset,
    helpVoicePermissionsNote,
    // The diagnostics page's list: one item per badge of the diagnostics sheet, in the
    // documented order (Siri and Dictation have none here), Bluetooth said apart.
    helpPermissionsIntro,
    helpPermissionMicrophone,
    helpPermissionInputMonitoring,
    helpPermissionAccessibility,
    helpPermissionSpeechRecognition,
    helpPermissionBluetooth,
    // Where the agent's and the hooks' states are (the diagnostics hold none of them).
    helpAgentCheck,
    helpTranscriptionTest,
    // Where the agent keeps the lever's override.
    helpLeverOverrideKept,
    // The voice dictionary's empty state.
    voiceDictionaryEmpty,
    // The island's general settings.
    islandGeneralSubtitle,
    islandShowInDock,
    // The plug-in market.
    pluginRevealFolder,
    // The about page's pillar of the hardware and the studio.
    aboutStudioPillar,
    // The user centre's help page: its second way into the onboarding, and its note.
    helpPageOnboardingDetail,
    helpPageComingNote,
    // The user centre's settings page.
    appearanceNote,
    bluetoothOwnerStudio,
    // Its permission rows' badges, and their group's subtitle while one is missing.
    permissionOnBadge,
    permissionOffBadge,
    permissionsMissingSubtitle,

    // The agent's service: the systemd user unit, driven with `systemctl --user`,
    // its unit file in $XDG_CONFIG_HOME/systemd/user, its messages in
    // `journalctl --user`.
    agentServiceNotInstalled,
    agentServiceStartStopHelp,
    agentServiceInstalledRow,
    agentServiceStartHelp,
    agentServiceRequiredMessage,    // styled text
    hookAgentNotAnswering,          // the hook command's (base/HookAgentWording.h)
};

struct Entry {
    Text text;
    const char* key;         // the entry's name, for QML: "nativeTranscription"
    const char* documented;  // the macOS wording it replaces (UTF-8); forms joined by " / "
    const char* shown;       // what is shown instead (UTF-8)
};

// In the order of Text.
std::span<const Entry> entries();

QString text(Text text);
// By the entry's key; nothing for an unknown key.
std::optional<QString> text(QStringView key);

}  // namespace LinuxWording
