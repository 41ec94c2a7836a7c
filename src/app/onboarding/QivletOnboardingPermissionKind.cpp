/*
 * Looks up by case what the onboarding needs to know of a permission: its step, its texts, its
 * grant in the snapshot and the addresses of its settings pane. step() and kinds() state the same
 * grouping from both ends, and position() relies on the two agreeing. actionTitle() and
 * statusWord() start from isGranted(), so a row's button and word follow the same test. A new kind
 * needs its place in the name table, in the switches here and in allCases.
 */
#include "app/onboarding/QivletOnboardingPermissionKind.h"

#include "app/diagnostics/MissingMicrophone.h"
#include "app/diagnostics/SystemSettingsLinks.h"
#include "app/onboarding/PermissionStatusRowModel.h"
#include "app/onboarding/QivletOnboardingPermissionState.h"
#include "foundation/LinuxWording.h"

namespace QivletOnboardingPermissionKinds {

namespace {

// The Bluetooth settings pane, tried after Bluetooth's privacy pane.
constexpr const char* kBluetoothSettings = "x-apple.systempreferences:com.apple.BluetoothSettings";

// The row text that names no facility of another system; those that do come
// from the Linux wording table.
constexpr const char* kBluetoothReady = "蓝牙可用，可以扫描并连接键盘。";

// Indexed by the enumerator's value, so the order must match the enum: microphone is 3 and finds
// the fourth entry. Reordering just one of the two would give kinds each other's names.
constexpr std::array<const char*, 5> kNames{"bluetooth", "inputMonitoring", "accessibility", "microphone",
                                            "speechRecognition"};

}  // namespace

QString name(Kind kind) { return QLatin1String(kNames[std::size_t(kind)]); }

std::optional<Kind> fromName(const QString& name)
{
    // An exact, case-sensitive match: "microphone" gives its kind, while "Microphone" or an empty
    // string gives none.
    for (const Kind kind : allCases)
        if (name == QLatin1String(kNames[std::size_t(kind)]))
            return kind;
    return std::nullopt;
}

QivletOnboardingStep step(Kind kind)
{
    switch (kind) {
    case Kind::bluetooth:
    case Kind::microphone:
    case Kind::speechRecognition:
        return QivletOnboardingStep::dialogPermissions;
    case Kind::inputMonitoring:
    case Kind::accessibility:
        return QivletOnboardingStep::settingsPermissions;
    }
    return QivletOnboardingStep::dialogPermissions;
}

// The order here is the order of the rows and summaries, and it differs from the enum's:
// accessibility comes before inputMonitoring.
QList<Kind> kinds(QivletOnboardingStep step)
{
    switch (step) {
    case QivletOnboardingStep::dialogPermissions:
        return {Kind::bluetooth, Kind::microphone, Kind::speechRecognition};
    case QivletOnboardingStep::settingsPermissions:
        return {Kind::accessibility, Kind::inputMonitoring};
    case QivletOnboardingStep::welcome:
    case QivletOnboardingStep::tryInput:
        break;
    }
    return {};
}

// For microphone, step() gives dialogPermissions, whose list is bluetooth, microphone,
// speechRecognition, so the result is 1. A kind left out of its step's list would give -1.
int position(Kind kind) { return static_cast<int>(kinds(step(kind)).indexOf(kind)); }

QString title(Kind kind)
{
    switch (kind) {
    case Kind::bluetooth:
        return QStringLiteral("蓝牙");
    case Kind::inputMonitoring:
        return LinuxWording::text(LinuxWording::Text::inputMonitoring);
    case Kind::accessibility:
        return LinuxWording::text(LinuxWording::Text::accessibility);
    case Kind::microphone:
        return QStringLiteral("麦克风");
    case Kind::speechRecognition:
        return QStringLiteral("语音转写");
    }
    return {};
}

bool isGranted(Kind kind, const QivletOnboardingPermissionState& state)
{
    switch (kind) {
    case Kind::bluetooth:
        return state.bluetoothReady();
    case Kind::inputMonitoring:
        return state.inputMonitoringGranted;
    case Kind::accessibility:
        return state.accessibilityGranted;
    case Kind::microphone:
        return state.microphoneGranted;
    case Kind::speechRecognition:
        return state.speechRecognitionGranted;
    }
    return false;
}

QString detail(Kind kind, const QivletOnboardingPermissionState& state)
{
    using W = LinuxWording::Text;
    switch (kind) {
    case Kind::bluetooth:
        // Permission is looked at before power: with both flags false, the text is the one for
        // missing access, not the one for Bluetooth switched off.
        if (!state.bluetoothPermissionGranted)
            return LinuxWording::text(W::onboardingBluetoothMissing);
        // fromUtf8 is needed because the constant holds Chinese text as bytes; read as Latin-1, as
        // the addresses are, it would come out garbled.
        return state.bluetoothPoweredOn ? QString::fromUtf8(kBluetoothReady) : LinuxWording::text(W::onboardingBluetoothOff);
    case Kind::inputMonitoring:
        return LinuxWording::text(W::onboardingInputMonitoring);
    case Kind::accessibility:
        return LinuxWording::text(W::onboardingAccessibility);
    case Kind::microphone:
        // Without an audio input there is no permission to give: the row says why.
        return LinuxWording::text(state.microphoneGranted ? W::onboardingMicrophone : W::microphoneUnavailable);
    case Kind::speechRecognition:
        return LinuxWording::text(W::onboardingSpeechRecognition);
    }
    return {};
}

QString buttonTitle(Kind kind)
{
    using W = LinuxWording::Text;
    return LinuxWording::text(step(kind) == QivletOnboardingStep::dialogPermissions ? W::onboardingRequestButton
                                                                                     : W::onboardingOpenSettingsButton);
}

std::optional<QString> actionTitle(Kind kind, const QivletOnboardingPermissionState& state)
{
    // Must come first: the choices below are for a permission that is still missing.
    if (isGranted(kind, state))
        return std::nullopt;
    if (kind == Kind::microphone)
        return MissingMicrophone::actionTitle(state.soundSettingsAvailable);
    // Its request looks again and, still missing, opens the desktop's Bluetooth settings.
    if (kind == Kind::bluetooth && state.bluetoothSettingsAvailable)
        return QStringLiteral("打开蓝牙设置");
    // Bluetooth also ends here when the desktop has no Bluetooth settings to open.
    return buttonTitle(kind);
}

QString statusWord(Kind kind, const QivletOnboardingPermissionState& state)
{
    const bool granted = isGranted(kind, state);
    // Just the microphone departs from the shared pair of words, and just while it is missing.
    if (kind == Kind::microphone && !granted)
        return MissingMicrophone::statusText();
    return PermissionStatusRowModel::statusWord(granted);
}

QString paneAddress(Kind kind)
{
    switch (kind) {
    case Kind::bluetooth:
        return QLatin1String(SystemSettingsLinks::bluetooth);
    case Kind::inputMonitoring:
        return QLatin1String(SystemSettingsLinks::inputMonitoring);
    case Kind::accessibility:
        return QLatin1String(SystemSettingsLinks::accessibility);
    case Kind::microphone:
        return QLatin1String(SystemSettingsLinks::microphone);
    case Kind::speechRecognition:
        return QLatin1String(SystemSettingsLinks::speechRecognition);
    }
    return {};
}

QStringList singleRequestAddresses(Kind kind)
{
    // The order counts: the follow-up in OnboardingPermissionRequests passes this list to
    // openFirstAvailableOrCombined.
    if (kind == Kind::bluetooth)
        return {paneAddress(kind), QLatin1String(kBluetoothSettings)};
    return {paneAddress(kind)};
}

}  // namespace QivletOnboardingPermissionKinds
