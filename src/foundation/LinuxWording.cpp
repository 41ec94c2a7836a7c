#include "foundation/LinuxWording.h"

#include <iterator>

namespace LinuxWording {

namespace {

using T = Text;

constexpr Entry kEntries[] = {
    {T::nativeTranscription, "nativeTranscription", "macOS 原生转写 / macOS 原生语音 / 苹果原生转写 / 苹果原生语音转写",
     "本机语音转写"},
    {T::offlineTranscription, "offlineTranscription", "苹果原生转写", "本机离线转写"},
    {T::functionKeyPreset, "functionKeyPreset", "Fn/Globe", "按住 F20"},
    {T::relayedKey, "relayedKey", "Fn/Globe / Fn / Globe", "F20"},
    {T::inputMonitoring, "inputMonitoring", "输入监控", "键盘监听"},
    {T::accessibility, "accessibility", "辅助功能", "按键注入"},
    {T::pasteShortcut, "pasteShortcut", "⌘V", "Ctrl+V（终端里 Ctrl+Shift+V）"},

    {T::controlKey, "controlKey", "⌃ / Control", "Ctrl"},
    {T::optionKey, "optionKey", "⌥ / Option", "Alt"},
    {T::shiftKey, "shiftKey", "⇧ / Shift", "Shift"},
    {T::commandKey, "commandKey", "⌘ / Command", "Super"},
    {T::shortcutJoiner, "shortcutJoiner", "", "+"},
    {T::leftCommandKey, "leftCommandKey", "Left Cmd", "Left Super"},
    {T::rightCommandKey, "rightCommandKey", "Right Cmd", "Right Super"},
    {T::commandOrControl, "commandOrControl", "⌘/⌃", "Super/Ctrl"},
    {T::cursorAcceptReject, "cursorAcceptReject", "⌘↵ 接受 / ⌘⌫ 拒绝", "Ctrl+Enter 接受 / Ctrl+Backspace 拒绝"},

    {T::usbConfigurationNote, "usbConfigurationNote", "（macOS 暂不支持 USB 有线配置）", "（Linux 暂不支持 USB 有线配置）"},
    {T::bluetoothOffHelp, "bluetoothOffHelp", "系统蓝牙未开启。请在「控制中心 / 系统设置 > 蓝牙」打开蓝牙。",
     "系统蓝牙未开启。请在「桌面设置 > 蓝牙」打开蓝牙（或运行 bluetoothctl power on）。"},
    {T::bluetoothUnauthorizedHelp, "bluetoothUnauthorizedHelp",
     "未授权蓝牙权限。请在「系统设置 > 隐私与安全性 > 蓝牙」中允许 Qivlet Studio。",
     "蓝牙服务拒绝了本应用。请确认 BlueZ（bluetooth 服务）正在运行，且当前用户可以使用蓝牙。"},
    {T::bluetoothSettingsPath, "bluetoothSettingsPath", "系统设置 > 蓝牙", "桌面设置 > 蓝牙"},
    {T::agentBluetoothAccessHint, "agentBluetoothAccessHint",
     "；并确认系统「隐私与安全性」中已允许本应用使用蓝牙；若通过 LaunchAgent 拉起 agent 子进程，也需为同一签名的二进制授权。",
     "；并确认 BlueZ（bluetooth 服务）正在运行、当前用户可以使用蓝牙（Agent 由 systemd 用户单元拉起，与本应用同属当前用户）。"},
    {T::agentBinaryMissing, "agentBinaryMissing",
     "发版包内未包含 qivletconfig-agent，无法使用守护进程。请用完整「Qivlet Studio.app」或联系开发者。",
     "发版包内未包含 qivletconfig-agent，无法使用守护进程。请用完整的 Qivlet Studio 安装（qivletconfig-agent 与 QivletConfig 在同一目录）或联系开发者。"},
    {T::agentProgramMissing, "agentProgramMissing",
     "应用包内没有可执行的 qivletconfig-agent（路径：…/Contents/MacOS/qivletconfig-agent）。请确认发版脚本已把该二进制一并打进 .app；仅有主程序时无法安装守护进程。",
     "安装目录里没有可执行的 qivletconfig-agent（应在 QivletConfig 旁边）。请确认安装时带上了这个程序；仅有主程序时无法安装守护进程。"},
    {T::launchAgentLogHint, "launchAgentLogHint", "可先点「卸载」再装，或在「控制台」搜索 ",
     "可先点「卸载」再装，或用 journalctl --user 搜索 "},
    {T::relayPermissionsMissing, "relayPermissionsMissing",
     "还缺系统权限：请为 Qivlet Studio 打开“输入监控”和“辅助功能”，授权后回到软件点“重新检查权限”。",
     "还缺 X11 键盘扩展：请在 X11 会话（或 XWayland）中运行 Qivlet Studio，X 服务器需提供 RECORD 与 XTEST，然后点“重新检查权限”。"},
    {T::relayPermissionSummary, "relayPermissionSummary", "输入监控 %1 · 辅助功能 %2 · 检查于 %3",
     "键盘监听 %1 · 按键注入 %2 · 检查于 %3"},
    {T::relayListening, "relayListening", "后台监听已启动。Fn/Globe 语音走 F19；macOS 原生与旧版 F18 会继续兼容。",
     "后台监听已启动。按住 F20 的语音走 F19；本机语音转写与旧版 F18 会继续兼容。"},
    {T::relayNoRoute, "relayNoRoute", "当前模式没有语音路由：Fn 请选 Fn/Globe，或把「自定义快捷键」设为 F19。",
     "当前模式没有语音路由：语音应用请选「按住 F20」，或把「自定义快捷键」设为 F19。"},
    {T::relayHoldToggled, "relayHoldToggled",
     "已切换 Fn 按住状态；请在 Typeless/微信语音/豆包输入法内把快捷键设为 Fn/Globe（本 Studio 监听 F19，旧版 F18 兼容）。再点一次为松开。",
     "已切换 F20 按住状态；请在语音应用内把按住说话的键设为 F20（本 Studio 监听 F19，旧版 F18 兼容）。再点一次为松开。"},
    {T::relayPresetHelp, "relayPresetHelp",
     "预设对应快捷键：Typeless/微信语音/豆包输入法内仍选 Fn/Globe。本 Studio 使用 F19 作为 Fn 触发键；按下后向系统注入「按住 Fn」。旧版 F18 仍会兼容监听。请授予输入监控与辅助功能。",
     "预设对应快捷键：语音应用内把按住说话的键设为 F20。本 Studio 使用 F19 作为触发键；按下后向系统注入「按住 F20」。旧版 F18 仍会兼容监听。X11 下无需另行授权。"},
    {T::relayPresetDefaultKey, "relayPresetDefaultKey", "默认触发键为 F19（Fn/Globe 路由）；请授予输入监控与辅助功能。",
     "默认触发键为 F19（按住 F20 路由）。"},
    {T::relayGroupTitle, "relayGroupTitle", "Fn 语音输入法", "F20 语音输入法"},
    {T::relayGroupTrigger, "relayGroupTrigger", "Typeless / 微信语音 / 豆包输入法使用 F19 触发，并注入 Fn 按住/松开。",
     "Typeless / 微信语音 / 豆包输入法使用 F19 触发，并注入 F20 按住/松开。"},
    {T::speechPermissionsNotChecked, "speechPermissionsNotChecked", "尚未检查麦克风、语音转写与 Siri 权限。",
     "尚未检查麦克风与语音转写权限。"},
    {T::speechPermissionSummary, "speechPermissionSummary", "麦克风 %1 · 语音转写 %2 · Siri %3 · 听写 %4 · 检查于 %5",
     "麦克风 %1 · 语音转写 %2 · 检查于 %3"},
    {T::speechPermissionsMissing, "speechPermissionsMissing", "还缺苹果原生语音权限，请先打开麦克风、语音转写、Siri 与听写。",
     "还缺本机语音转写所需的权限，请先打开麦克风与语音转写。"},
    {T::speechPermissionsHint, "speechPermissionsHint", "请确保麦克风、语音识别、听写等权限已开启。",
     "请确保麦克风可用、语音识别已就绪。"},
    {T::speechPermissionsMissingTail, "speechPermissionsMissingTail", "权限。请先在系统设置里打开后，再按一次语音键。",
     "权限。请先在桌面设置里接好麦克风、确认语音识别已就绪后，再按一次语音键。"},
    {T::openSettingsButton, "openSettingsButton", "打开系统设置", "打开桌面设置"},
    {T::relaunchHelp, "relaunchHelp", "在系统设置中修改权限后，需重启本应用，检测才会与系统一致。",
     "在桌面设置中修改权限后，需重启本应用，检测才会与系统一致。"},
    {T::permissionsTip, "permissionsTip", "麦克风、语音识别、辅助功能等系统权限都在本页「权限与隐私」里，不在「语音输入」Tab。",
     "麦克风、语音识别、按键注入等权限都在本页「权限与隐私」里，不在「语音输入」Tab。"},

    {T::onboardingBluetoothOff, "onboardingBluetoothOff", "已授权，但系统蓝牙当前关闭，请在控制中心或系统设置中打开。",
     "已授权，但系统蓝牙当前关闭，请在桌面的快速设置或「桌面设置 > 蓝牙」中打开。"},
    {T::onboardingMicrophone, "onboardingMicrophone", "允许 Qivlet Studio 使用苹果原生语音采集。",
     "允许 Qivlet Studio 使用本机麦克风采集语音。"},
    {T::onboardingSpeechRecognition, "onboardingSpeechRecognition", "允许 Qivlet Studio 使用苹果原生语音识别。",
     "允许 Qivlet Studio 使用本机语音转写。"},
    {T::onboardingSiri, "onboardingSiri", "在系统设置 > Siri 与聚焦里开启 Siri。", "本桌面没有语音助手开关，这一项无需设置。"},
    {T::onboardingDictation, "onboardingDictation", "在系统设置 > 键盘 > 听写里开启听写。", "本桌面没有系统级语音输入开关，这一项无需设置。"},
    {T::onboardingAccessibility, "onboardingAccessibility", "允许 Qivlet Studio 把语音键转换成 macOS 原生转写或 Fn/Globe。",
     "允许 Qivlet Studio 把语音键转换成本机转写或按住 F20。"},
    {T::aboutStudioPillar, "aboutStudioPillar", "原生 macOS 工作台连接 Qivlet 设备，完成布局映射、语音与 Agent 配置。",
     "原生 Linux 工作台连接 Qivlet 设备，完成布局映射、语音与 Agent 配置。"},

    {T::appearanceNote, "appearanceNote",
     "默认深色。切换后侧栏、内容区与卡片整页同步；跟随系统时随 macOS 浅色 / 深色自动切换。",
     "默认深色。切换后侧栏、内容区与卡片整页同步；跟随系统时随桌面的浅色 / 深色偏好自动切换。"},
    {T::bluetoothOwnerStudio, "bluetoothOwnerStudio",
     "本 App 连接蓝牙，用于配置与同步。Agent 的 LaunchJob 在持有方为 App 时不会加载，避免抢连接。",
     "本 App 连接蓝牙，用于配置与同步。Agent 的 systemd 用户单元在持有方为 App 时不会启动，避免抢连接。"},
};

// text(Text) looks an entry up by its position.
constexpr bool inTextOrder()
{
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        if (std::size_t(kEntries[i].text) != i)
            return false;
    }
    return std::size_t(Text::bluetoothOwnerStudio) + 1 == std::size(kEntries);
}
static_assert(inTextOrder(), "one entry per Text, in its order");

}  // namespace

std::span<const Entry> entries() { return kEntries; }

QString text(Text text) { return QString::fromUtf8(kEntries[std::size_t(text)].shown); }

std::optional<QString> text(QStringView key)
{
    for (const Entry& entry : kEntries) {
        if (key == QLatin1StringView(entry.key))
            return QString::fromUtf8(entry.shown);
    }
    return std::nullopt;
}

}  // namespace LinuxWording
