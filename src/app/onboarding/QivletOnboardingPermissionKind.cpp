#include "app/onboarding/QivletOnboardingPermissionKind.h"

#include "app/diagnostics/SystemSettingsLinks.h"
#include "app/onboarding/QivletOnboardingPermissionState.h"

namespace QivletOnboardingPermissionKinds {

namespace {

// The Bluetooth settings pane, tried after Bluetooth's privacy pane.
constexpr const char* kBluetoothSettings = "x-apple.systempreferences:com.apple.BluetoothSettings";

// The row texts as this desktop words them: where a text would name a facility
// of another system (its native speech, Siri, its settings paths), it names
// what stands in for it here.
struct Texts {
    QString bluetoothMissing = QStringLiteral("允许 Qivlet Studio 扫描并连接 Qivlet 键盘。");
    QString bluetoothReady = QStringLiteral("蓝牙可用，可以扫描并连接键盘。");
    QString bluetoothOff = QStringLiteral("已授权，但系统蓝牙当前关闭，请在桌面的快速设置或系统设置中打开。");
    QString microphone = QStringLiteral("允许 Qivlet Studio 使用本机麦克风采集语音。");
    QString speechRecognition = QStringLiteral("允许 Qivlet Studio 使用本机语音转写。");
    QString siri = QStringLiteral("Linux 桌面没有 Siri 开关，无需设置。");
    QString dictation = QStringLiteral("Linux 桌面没有听写开关，无需设置。");
    QString accessibility = QStringLiteral("允许 Qivlet Studio 把语音键转换成本机转写或按住 F20。");
    QString inputMonitoring =
        QStringLiteral("允许 Qivlet Studio 在后台监听实体语音键；设置完成后通常需要退出并重新打开。");
};

const Texts& texts()
{
    static const Texts table;
    return table;
}

}  // namespace

QivletOnboardingStep step(Kind kind)
{
    switch (kind) {
    case Kind::bluetooth:
    case Kind::microphone:
    case Kind::speechRecognition:
        return QivletOnboardingStep::dialogPermissions;
    case Kind::inputMonitoring:
    case Kind::accessibility:
    case Kind::siri:
    case Kind::dictation:
        return QivletOnboardingStep::settingsPermissions;
    }
    return QivletOnboardingStep::dialogPermissions;
}

QList<Kind> kinds(QivletOnboardingStep step)
{
    switch (step) {
    case QivletOnboardingStep::dialogPermissions:
        return {Kind::bluetooth, Kind::microphone, Kind::speechRecognition};
    case QivletOnboardingStep::settingsPermissions:
        return {Kind::siri, Kind::dictation, Kind::accessibility, Kind::inputMonitoring};
    case QivletOnboardingStep::welcome:
    case QivletOnboardingStep::tryInput:
        break;
    }
    return {};
}

int position(Kind kind) { return static_cast<int>(kinds(step(kind)).indexOf(kind)); }

QString title(Kind kind)
{
    switch (kind) {
    case Kind::bluetooth:
        return QStringLiteral("蓝牙");
    case Kind::inputMonitoring:
        return QStringLiteral("输入监控");
    case Kind::accessibility:
        return QStringLiteral("辅助功能");
    case Kind::microphone:
        return QStringLiteral("麦克风");
    case Kind::speechRecognition:
        return QStringLiteral("语音转写");
    case Kind::siri:
        return QStringLiteral("Siri");
    case Kind::dictation:
        return QStringLiteral("听写");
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
    case Kind::siri:
        return state.siriEnabled;
    case Kind::dictation:
        return state.dictationEnabled;
    }
    return false;
}

QString detail(Kind kind, const QivletOnboardingPermissionState& state)
{
    const Texts& t = texts();
    switch (kind) {
    case Kind::bluetooth:
        if (!state.bluetoothPermissionGranted)
            return t.bluetoothMissing;
        return state.bluetoothPoweredOn ? t.bluetoothReady : t.bluetoothOff;
    case Kind::inputMonitoring:
        return t.inputMonitoring;
    case Kind::accessibility:
        return t.accessibility;
    case Kind::microphone:
        return t.microphone;
    case Kind::speechRecognition:
        return t.speechRecognition;
    case Kind::siri:
        return t.siri;
    case Kind::dictation:
        return t.dictation;
    }
    return {};
}

QString buttonTitle(Kind kind)
{
    return step(kind) == QivletOnboardingStep::dialogPermissions ? QStringLiteral("申请") : QStringLiteral("打开设置");
}

std::optional<QString> actionTitle(Kind kind, const QivletOnboardingPermissionState& state)
{
    if (isGranted(kind, state))
        return std::nullopt;
    return buttonTitle(kind);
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
    case Kind::siri:
        return QLatin1String(SystemSettingsLinks::siri);
    case Kind::dictation:
        return QLatin1String(SystemSettingsLinks::keyboard);
    }
    return {};
}

QStringList singleRequestAddresses(Kind kind)
{
    if (kind == Kind::bluetooth)
        return {paneAddress(kind), QLatin1String(kBluetoothSettings)};
    return {paneAddress(kind)};
}

}  // namespace QivletOnboardingPermissionKinds
