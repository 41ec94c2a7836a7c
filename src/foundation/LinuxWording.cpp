/*
 * Holds the Linux wording of the display texts in one compile-time table and serves it in three
 * ways: the whole table, one text by enumerator, one text by key string. The enumerator's number
 * is the position of its row, so that lookup is a plain array access, while the key lookup walks
 * the rows. A compile-time check ties the table to the enum in the header, and the build stops
 * when the two drift apart. Nothing here changes at run time, and both lookups build a fresh
 * QString from the UTF-8 bytes on each call.
 */
#include "foundation/LinuxWording.h"

#include "base/HookAgentWording.h"

#include <iterator>

namespace LinuxWording {

namespace {

using T = Text;

// The position of a row matters as much as its content: a new text needs an enumerator in the
// header and a row at the same place here. The shown form decides which placeholders a caller
// fills, and it can differ from the documented one: speechPermissionSummary goes from five
// placeholders to three, so %3 is the time here and not the Siri state. Being constexpr, the table
// accepts only constants, which holds for HookAgentWording::agentNotAnswering in the last row too;
// that row takes its words from there so that they are written once.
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
    {T::agentBinaryMissing, "agentBinaryMissing",
     "发版包内未包含 qivletconfig-agent，无法使用守护进程。请用完整「Qivlet Studio.app」或联系开发者。",
     "发版包内未包含 qivletconfig-agent，无法使用守护进程。请用完整的 Qivlet Studio 安装（qivletconfig-agent 与 QivletConfig 在同一目录）或联系开发者。"},
    {T::agentProgramMissing, "agentProgramMissing",
     "应用包内没有可执行的 qivletconfig-agent（路径：…/Contents/MacOS/qivletconfig-agent）。请确认发版脚本已把该二进制一并打进 .app；仅有主程序时无法安装守护进程。",
     "安装目录里没有可执行的 qivletconfig-agent（应在 QivletConfig 旁边）。请确认安装时带上了这个程序；仅有主程序时无法安装守护进程。"},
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
    // Nothing waits for a grant: the lines below it say what is missing.
    {T::relayNotListening, "relayNotListening", "等待系统权限", "未在后台监听"},
    {T::relayGroupTitle, "relayGroupTitle", "Fn 语音输入法", "F20 语音输入法"},
    {T::relayGroupTrigger, "relayGroupTrigger", "Typeless / 微信语音 / 豆包输入法使用 F19 触发，并注入 Fn 按住/松开。",
     "Typeless / 微信语音 / 豆包输入法使用 F19 触发，并注入 F20 按住/松开。"},
    {T::relayF19Compatibility, "relayF19Compatibility", "Fn F19 兼容", "F20 F19 兼容"},
    {T::speechPermissionsNotChecked, "speechPermissionsNotChecked", "尚未检查麦克风、语音转写与 Siri 权限。",
     "尚未检查麦克风与语音识别。"},
    {T::speechPermissionSummary, "speechPermissionSummary", "麦克风 %1 · 语音转写 %2 · Siri %3 · 听写 %4 · 检查于 %5",
     "麦克风 %1 · 语音转写 %2 · 检查于 %3"},
    {T::speechPermissionsMissing, "speechPermissionsMissing", "还缺苹果原生语音权限，请先打开麦克风、语音转写、Siri 与听写。",
     "还不能转写：需要可用的麦克风和就绪的语音识别。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行后再试。"},
    {T::speechPermissionsHint, "speechPermissionsHint", "请确保麦克风、语音识别、听写等权限已开启。",
     "请确保麦克风可用、语音识别已就绪。"},
    {T::speechPermissionsMissingTail, "speechPermissionsMissingTail", "权限。请先在系统设置里打开后，再按一次语音键。",
     "。请接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行、语音识别已就绪后，再按一次语音键。"},
    {T::speechMissingMicrophone, "speechMissingMicrophone", "麦克风", "可用的麦克风"},
    {T::speechMissingRecognizer, "speechMissingRecognizer", "语音转写", "就绪的语音识别"},
    {T::microphoneUnavailable, "microphoneUnavailable", "麦克风权限已被拒绝 / 需要重置麦克风权限才能重新授权。",
     "没有可用的麦克风：音频服务（PulseAudio 或 PipeWire）没有运行，或这台电脑没有接入麦克风。接好麦克风后再检查一次即可，无需授权。"},
    {T::openSettingsButton, "openSettingsButton", "打开系统设置", "打开桌面设置"},
    // Nothing is granted in the desktop's settings: a re-check reads every state anew.
    {T::relaunchHelp, "relaunchHelp", "在系统设置中修改权限后，需重启本应用，检测才会与系统一致。",
     "退出本应用再自动重新打开，所有检测从头做一遍。这台电脑无需授权，「重新检查权限」随时读取最新状态，通常不必重启。"},
    {T::permissionsTip, "permissionsTip", "麦克风、语音识别、辅助功能等系统权限都在本页「权限与隐私」里，不在「语音输入」Tab。",
     "麦克风、语音识别、按键注入等权限都在本页「权限与隐私」里，不在「语音输入」Tab。"},
    // Nothing is granted here: the settings page says what is missing.
    {T::emptyHistoryTip, "emptyHistoryTip", "历史为空是正常的。点顶栏「通用设置」去做试录；若失败，再点左下角的用户卡片，到用户中心的设置页补权限。",
     "历史为空是正常的。点顶栏「通用设置」去做试录；若失败，再点左下角的用户卡片，到用户中心的设置页看缺了哪一项。"},

    // The desktop asks for nothing in a dialog: Bluetooth is the system's Bluetooth
    // service, the microphone and the recogniser need no grant, and the X server's
    // RECORD and XTEST extensions are the second step's two rows.
    {T::onboardingBluetoothMissing, "onboardingBluetoothMissing", "允许 Qivlet Studio 扫描并连接 Qivlet 键盘。",
     "系统的蓝牙服务（BlueZ）没有让 Qivlet Studio 使用蓝牙：请确认 bluetooth 服务正在运行，且当前用户可以使用蓝牙。"},
    {T::onboardingBluetoothOff, "onboardingBluetoothOff", "已授权，但系统蓝牙当前关闭，请在控制中心或系统设置中打开。",
     "系统蓝牙当前关闭：请在桌面的快速设置或蓝牙设置中打开。"},
    {T::onboardingMicrophone, "onboardingMicrophone", "允许 Qivlet Studio 使用苹果原生语音采集。",
     "用本机麦克风采集语音，无需授权。"},
    {T::onboardingSpeechRecognition, "onboardingSpeechRecognition", "允许 Qivlet Studio 使用苹果原生语音识别。",
     "用本机语音识别把语音转成文字，无需授权。"},
    {T::onboardingAccessibility, "onboardingAccessibility", "允许 Qivlet Studio 把语音键转换成 macOS 原生转写或 Fn/Globe。",
     "让 Qivlet Studio 把语音键转换成本机转写或按住 F20（X 服务器的 XTEST 扩展）。"},
    {T::onboardingInputMonitoring, "onboardingInputMonitoring",
     "允许 Qivlet Studio 在后台监听实体语音键；设置完成后通常需要退出并重新打开。",
     "让 Qivlet Studio 在后台听到实体语音键（X 服务器的 RECORD 扩展）；换到 X11 会话后需要退出并重新打开。"},
    {T::onboardingRequestButton, "onboardingRequestButton", "申请", "再检查一次"},
    {T::onboardingOpenSettingsButton, "onboardingOpenSettingsButton", "打开设置", "再检查一次"},

    {T::onboardingWelcomeHeading, "onboardingWelcomeHeading", "在这台 Mac 上设置 Qivlet", "在这台电脑上设置 Qivlet"},
    {T::onboardingWelcomeSubtitle, "onboardingWelcomeSubtitle", "完成键盘连接、后台语音键接管、macOS 原生语音和一次真实输入体验。",
     "完成键盘连接、后台语音键接管、本机语音转写和一次真实输入体验。"},
    {T::onboardingWelcomeStagedTitle, "onboardingWelcomeStagedTitle", "分步授权", "分步确认"},
    {T::onboardingWelcomeStagedCard, "onboardingWelcomeStagedCard",
     "先完成蓝牙、麦克风、语音转写等弹窗授权，再依次开启 Siri、听写、辅助功能，最后处理输入监控并重启。",
     "先确认蓝牙、麦克风和语音转写就绪，再确认按键注入与键盘监听，最后试一次真实输入。"},
    {T::onboardingRouteExplanation, "onboardingRouteExplanation",
     "引导分两步授权：先完成系统弹窗确认的权限，再前往系统设置开启其余权限，最后体验输入。",
     "引导分三步：先确认蓝牙与语音就绪，再确认按键权限，最后体验输入。这台电脑不弹授权对话框。"},
    {T::onboardingDialogStep, "onboardingDialogStep", "弹窗授权", "蓝牙与语音"},
    {T::onboardingDialogHeading, "onboardingDialogHeading", "先完成弹窗确认的权限", "先确认蓝牙与语音就绪"},
    {T::onboardingDialogExplanation, "onboardingDialogExplanation",
     "蓝牙、麦克风和语音转写可以直接弹窗确认，点击「申请」后在弹窗中允许即可。",
     "蓝牙由系统的蓝牙服务（BlueZ）提供，开着就能连键盘；麦克风和语音转写不弹对话框，有可用的麦克风和就绪的语音识别即可。"},
    {T::onboardingDialogSectionTitle, "onboardingDialogSectionTitle", "第一步：弹窗确认授权", "第一步：蓝牙与语音"},
    {T::onboardingDialogSectionSubtitle, "onboardingDialogSectionSubtitle",
     "以下权限点击「申请」后会弹出系统对话框，直接点允许即可。",
     "这台电脑不弹授权对话框：蓝牙打开即可用；麦克风和语音转写无需授权。缺哪一项，它那一行的按钮会打开对应的设置或再检查一次。"},
    {T::onboardingSettingsStep, "onboardingSettingsStep", "系统设置", "按键权限"},
    {T::onboardingSettingsGroup, "onboardingSettingsGroup", "系统设置授权", "按键权限"},
    {T::onboardingSettingsHeading, "onboardingSettingsHeading", "再到系统设置中开启", "再确认按键权限"},
    {T::onboardingSettingsExplanation, "onboardingSettingsExplanation",
     "请依次开启 Siri、听写、辅助功能，最后开启输入监控。输入监控设置后通常需要退出并重新打开，本引导会记住进度。",
     "键盘监听与按键注入由 X 服务器的 RECORD 与 XTEST 扩展提供，X11 会话（或 XWayland）里无需授权；缺了请在 X11 会话中重新打开本应用，本引导会记住进度。"},
    {T::onboardingSettingsSectionTitle, "onboardingSettingsSectionTitle", "第二步：系统设置授权", "第二步：按键权限"},
    {T::onboardingSettingsSectionSubtitle, "onboardingSettingsSectionSubtitle",
     "以下权限需要前往系统设置手动开启，点击「打开设置」后在系统设置中操作。",
     "键盘监听和按键注入不在桌面设置里：X11 会话（或 XWayland）自带，无需授权。缺哪一项，它那一行的按钮会再检查一次。"},
    {T::onboardingTryInputExplanation, "onboardingTryInputExplanation",
     "这里使用软件内同一套语音链路测试，不再只是展示授权状态。", "这里使用软件内同一套语音链路测试，不再只是展示各项是否就绪。"},

    {T::helpOverviewSubtitle, "helpOverviewSubtitle", "Qivlet Studio 是 Qivlet 小键盘的 macOS 配置中心",
     "Qivlet Studio 是 Qivlet 小键盘的 Linux 配置中心"},
    // The desktop asks for no grant, and the hooks need none.
    {T::helpOverviewNote, "helpOverviewNote", "首次连接，可以先打开「权限诊断」过一遍权限项；任何 Hook 不生效的问题大多在权限里。",
     "首次连接，可以先打开「权限诊断」看一遍语音键要用的几项，这台电脑无需授权。Hook 不生效时，看右上角 ⋯ 菜单里「设备信息 · Agent」的 "
     "Agent 与 Hook 状态。"},
    {T::helpCanvasVoiceKey, "helpCanvasVoiceKey", "macOS 原生语音默认 F18；Typeless / 微信的 Fn 触发使用 F19。",
     "本机语音转写默认 F18；Typeless / 微信的 F20 触发使用 F19。"},
    {T::helpVoiceSubtitle, "helpVoiceSubtitle", "macOS 原生语音走 F18；Fn / Globe 触发走 F19", "本机语音转写走 F18；按住 F20 触发走 F19"},
    {T::helpVoiceNativePreset, "helpVoiceNativePreset",
     "• macOS 原生转写：用本地语言做语音识别，结果用 ⌘V 写回光标处；任何输入框都能用。",
     "• 本机语音转写：用本地语言做语音识别，结果用 Ctrl+V（终端里 Ctrl+Shift+V）写回光标处；任何输入框都能用。"},
    {T::helpVoiceRelayPreset, "helpVoiceRelayPreset",
     "• Fn/Globe：给 Typeless、微信语音输入、豆包输入法用；需要在对应 App 里把快捷键设成 Fn/Globe。",
     "• 按住 F20：给 Typeless、微信语音输入、豆包输入法用；需要在对应 App 里把快捷键设成 F20。"},
    {T::helpVoicePermissionsNote, "helpVoicePermissionsNote",
     "麦克风 + 输入监控 + 辅助功能三个权限都得给。打开「权限诊断」可以一键跳到系统设置对应页。",
     "语音键要用到麦克风、键盘监听与按键注入：这台电脑无需授权，接好麦克风、在 X11 会话（或 XWayland）里即可。缺哪一项，「权限诊断」里写着缺什么。"},
    {T::helpPermissionsIntro, "helpPermissionsIntro", "",
     "这台电脑无需授权，也不弹授权对话框：面板里每一项写着“已开启”或缺什么。"},
    {T::helpPermissionMicrophone, "helpPermissionMicrophone", "• 麦克风：所有语音功能（苹果原生转写、QivType、按住说话）都要用。",
     "• 麦克风：所有语音功能（本机语音转写、QivType、按住说话）都要用；要接好麦克风、音频服务（PulseAudio 或 PipeWire）在运行。"},
    {T::helpPermissionInputMonitoring, "helpPermissionInputMonitoring", "• 输入监控：捕获语音键的按下与松开。",
     "• 键盘监听：捕获语音键的按下与松开（X 服务器的 RECORD 扩展）。"},
    {T::helpPermissionAccessibility, "helpPermissionAccessibility", "• 辅助功能：模拟按键，用于 ⌘V 写回文字、注入 Fn/Globe 等。",
     "• 按键注入：模拟按键，用于 Ctrl+V 写回文字、注入 F20 等（X 服务器的 XTEST 扩展）。"},
    // The recogniser chosen; the built-in one is ready once its language model is installed.
    {T::helpPermissionSpeechRecognition, "helpPermissionSpeechRecognition", "• 语音识别：苹果原生转写。",
     "• 语音转写：选用的识别器已就绪；内置的本机离线转写要装好英文语言模型（pocketsphinx-en-us 软件包）。"},
    {T::helpPermissionBluetooth, "helpPermissionBluetooth", "• 蓝牙：连接键盘必需。",
     "蓝牙不在面板里：连接键盘要用系统的蓝牙服务，打开即可用，看顶栏的“已连接”。"},
    // The device sheet's Bluetooth section says who holds the keyboard and whether the
    // daemon runs; its agent section says whether the unit is installed (by its buttons).
    {T::helpAgentCheck, "helpAgentCheck",
     "打开「权限诊断」可以看到 Agent 的自检，共三项：\n• LaunchAgent 已注册：登录项已安装。\n• 进程在跑：launchd 已启动 "
     "qivletconfig-agent。\n• Hook 已配置：Claude、Cursor、Codex、Kimi 的 JSON 或设置文件里都有 qivlet-hook 的引用。",
     "Agent 与 Hook 的状态不在这个面板里，在右上角 ⋯ 菜单的「设备信息 · Agent」：\n"
     "• 蓝牙连接：写着本 App 与 Agent 谁连着键盘、Agent（qivletconfig-agent）是否在跑。\n"
     "• LED 状态同步 · Hook 联动：绿点表示 Agent 在跑；按钮是“启动”或“停止”和“卸载”时，它的 systemd 用户单元已安装，只有“安装并启用”时还没装；"
     "下面列出 Claude、Cursor、Codex、Kimi 的 Hook 是否已写入，各工具的设置文件里调用的是 qivletconfig-agent hook。"},
    {T::helpTranscriptionTest, "helpTranscriptionTest",
     "转写测试在权限诊断面板里，不接键盘也能检查 macOS 原生转写能否识别语音。转写失败时，原因多半是麦克风权限或缺少语言模型，在「系统设置 → Siri 与听写 → 听写语言」里设置。",
     "转写测试在权限诊断面板里，不接键盘也能检查本机语音转写能否识别语音。转写失败时，原因多半是没有可用的麦克风或缺少语言模型：离线转写的英文模型来自 pocketsphinx-en-us 软件包。"},

    {T::helpLeverOverrideKept, "helpLeverOverrideKept",
     "Hook 的 auto-approve 立即切换到你选的档位。持久化到 UserDefaults，agent 重启仍生效",
     "Hook 的 auto-approve 立即切换到你选的档位。记在 Agent 自己的设置文件里，agent 重启仍生效"},

    {T::voiceDictionaryEmpty, "voiceDictionaryEmpty", "添加「原词 → 替换为」后，后续听写结果会自动替换。",
     "添加词条（「原词 / 短语」→「替换为」）后，后续转写结果会自动替换。"},
    {T::islandGeneralSubtitle, "islandGeneralSubtitle", "登录、Dock、语言与声音等应用级选项；与常驻/展开面板内容无关。",
     "登录、任务栏、语言与声音等应用级选项；与常驻/展开面板内容无关。"},
    {T::islandShowInDock, "islandShowInDock", "在 Dock 中显示图标", "在任务栏中显示图标"},
    {T::pluginRevealFolder, "pluginRevealFolder", "在 Finder 中显示", "在文件管理器中显示"},
    {T::aboutStudioPillar, "aboutStudioPillar", "原生 macOS 工作台连接 Qivlet 设备，完成布局映射、语音与 Agent 配置。",
     "原生 Linux 工作台连接 Qivlet 设备，完成布局映射、语音与 Agent 配置。"},

    // Nothing here is granted: the onboarding checks what the voice key needs.
    {T::helpPageOnboardingDetail, "helpPageOnboardingDetail", "权限授权与语音体验流程", "权限检查与语音体验流程"},
    {T::helpPageComingNote, "helpPageComingNote", "现阶段可先使用「新手引导」完成权限与基础体验。",
     "现阶段可先使用「新手引导」确认各项权限就绪，并体验一次输入。"},

    {T::appearanceNote, "appearanceNote",
     "默认深色。切换后侧栏、内容区与卡片整页同步；跟随系统时随 macOS 浅色 / 深色自动切换。",
     "默认深色。切换后侧栏、内容区与卡片整页同步；跟随系统时随桌面的浅色 / 深色偏好自动切换。"},
    {T::bluetoothOwnerStudio, "bluetoothOwnerStudio",
     "本 App 连接蓝牙，用于配置与同步。Agent 的 LaunchJob 在持有方为 App 时不会加载，避免抢连接。",
     "本 App 连接蓝牙，用于配置与同步。Agent 的 systemd 用户单元在持有方为 App 时不会启动，避免抢连接。"},

    // The desktop asks for no grant: the rows say whether each is there, as the
    // onboarding and the diagnostics do.
    {T::permissionOnBadge, "permissionOnBadge", "已授权", "已开启"},
    {T::permissionOffBadge, "permissionOffBadge", "未授权", "未开启"},
    {T::permissionsMissingSubtitle, "permissionsMissingSubtitle", "一次性授权，用于语音与快捷键联动",
     "无需授权，用于语音与快捷键联动；缺的项见下方"},

    // The agent's service.
    {T::agentServiceNotInstalled, "agentServiceNotInstalled", "尚未安装 LaunchAgent。请先点「安装并启用」。",
     "尚未安装 Agent 的 systemd 用户单元。请先点「安装并启用」。"},
    {T::agentServiceStartStopHelp, "agentServiceStartStopHelp", "从 launchd 加载并启动/卸载停止 Agent 进程。",
     "用 systemctl --user 启动/停止 Agent 的 systemd 用户单元（停止后下次登录仍会启动）。"},
    {T::agentServiceInstalledRow, "agentServiceInstalledRow", "LaunchAgent 已安装", "systemd 用户单元已安装"},
    {T::agentServiceStartHelp, "agentServiceStartHelp",
     "与「设备信息 · Agent」中的启动相同，由 launchd 加载并执行 qivletconfig-agent。",
     "与「设备信息 · Agent」中的启动相同，由 systemd 用户单元（systemctl --user start）启动 qivletconfig-agent。"},
    {T::agentServiceRequiredMessage, "agentServiceRequiredMessage",
     "将蓝牙交给 <font face=\"monospace\">qivletconfig-agent</font> 前，请先在下方完成「安装并启用」，生成 LaunchAgent。",
     "将蓝牙交给 <font face=\"monospace\">qivletconfig-agent</font> 前，请先在下方完成「安装并启用」，生成 Agent 的 "
     "systemd 用户单元。"},
    {T::hookAgentNotAnswering, "hookAgentNotAnswering",
     "请确认 LaunchAgent 里 qivletconfig-agent 在跑、且蓝牙已选「由 Agent 占用」并连上键盘。",
     HookAgentWording::agentNotAnswering},
};

// text(Text) looks an entry up by its position.
constexpr bool inTextOrder()
{
    // The bound is the number of rows, not the number of enumerators, since C++ offers no count of
    // the latter. The loop therefore proves that each existing row sits at its own number, but it
    // can't notice rows left off the end of the table. The return after it covers that case.
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        // Text gives no explicit values, so its enumerators count up from 0 and can be compared
        // with the row index. Leaving out the functionKeyPreset row (2) would move relayedKey (3)
        // up to index 2, and 3 != 2 fails here. A swapped pair or a row entered twice fails in the
        // same way. The key string isn't compared, so a misspelt key still compiles and shows up
        // only as a failed lookup by key.
        if (std::size_t(kEntries[i].text) != i)
            return false;
    }
    // Compares the row count with the last enumerator, which has to be hookAgentNotAnswering for
    // this to work. If its row were dropped, the remaining rows would still be in order, but the
    // count would equal its number instead of its number plus one, and the check fails. When an
    // enumerator is added after it, name the new one here: with a matching row the build stops
    // until that is done, but without a row the old name would still pass and text(Text) would
    // read past the end of the table.
    return std::size_t(Text::hookAgentNotAnswering) + 1 == std::size(kEntries);
}
// Runs the check during compilation, which is possible because both the table and the function are
// constexpr. It costs nothing at run time, and it is what allows text(Text) to index the table
// without looking at the row's own enumerator. Keep it in step with the table when either one is
// restructured.
static_assert(inTextOrder(), "one entry per Text, in its order");

}  // namespace

// Gives a read-only view of the rows without copying them. The array and the string literals it
// points to last as long as the program, so the span and the pointers in its entries can be kept.
// Index i in the span is the row whose enumerator has the number i, so a caller can go through
// both the documented and the shown wording in order.
std::span<const Entry> entries() { return kEntries; }

// Turns the enumerator into an index: functionKeyPreset is number 2, so the third row is read and
// the result is "按住 F20". There is no range check, so the argument must be a named enumerator; a
// number cast to Text from elsewhere could reach past the array. The text comes back as stored,
// with placeholders such as %1 still in it for the caller to fill, and with the font tag that
// agentServiceRequiredMessage carries, which needs a rich text display to be rendered.
QString text(Text text) { return QString::fromUtf8(kEntries[std::size_t(text)].shown); }

// Serves callers that have only a name and not the enum, QML among them. The name is the
// enumerator's spelling, so "relayedKey" finds the fourth row and gives "F20", the same words as
// text(Text::relayedKey). A wrong name can't be caught by the compiler on this path, which is why
// the result is optional here and a plain QString in the other overload.
std::optional<QString> text(QStringView key)
{
    // The rows follow the enum and not the alphabet, so a binary search is not possible and they
    // are tried one by one. The first match wins; a key given to two rows would hide the later
    // one, and the order check would not report it.
    for (const Entry& entry : kEntries) {
        // The comparison is exact and case-sensitive, so "RelayedKey" finds nothing. The keys are
        // plain ASCII, which lets them be viewed as Latin-1 and compared without building a
        // QString for each row. The shown text is different: it holds Chinese characters of
        // several bytes each and has to be decoded as UTF-8, or each byte would become a character
        // of its own.
        if (key == QLatin1StringView(entry.key))
            return QString::fromUtf8(entry.shown);
    }
    // Reached when no row has the key, which includes an empty or null view because each row's key
    // has at least one character. Returning no value lets the caller tell an unknown name from a
    // found text and choose its own fallback.
    return std::nullopt;
}

}  // namespace LinuxWording
