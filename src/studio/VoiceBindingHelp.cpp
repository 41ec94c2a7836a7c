#include "studio/VoiceBindingHelp.h"

namespace VoiceBindingHelp {

QString title(VoicePreset effective)
{
    return QStringLiteral("绑定说明 · ") + VoicePresets::label(VoicePresets::effective(effective));
}

QStringList lines(VoicePreset effective)
{
    const VoicePreset shown = VoicePresets::effective(effective);
    const QString bindingDecides = QStringLiteral("绑定方法决定按下语音键时发给系统的 HID / 宏；写入键盘后生效。");
    const QString presetFixed = QStringLiteral("预设固定使用单键绑定，不可录制宏。");
    QStringList out{QStringLiteral("短按：按一下开始，再按一下结束。"),
                    QStringLiteral("长按：按住录音，松手即发送（见下方「更多设置」）。"),
                    QStringLiteral("当前输入方式：") + VoicePresets::label(shown)};
    switch (shown) {
    case VoicePreset::macOSNative:
        out << QStringLiteral("调用苹果原生语音转写，识别完成后以 ⌘V 写回当前光标位置。适合 Claude Code、Kimi Code、"
                              "Codex 等 CLI 终端及任意输入框。按一次开始，再按一次结束。")
            << bindingDecides << QStringLiteral("默认触发键为 F18；请确保麦克风、语音识别、听写等权限已开启。")
            << presetFixed;
        break;
    case VoicePreset::typeless:
        out << QStringLiteral("预设对应快捷键：Typeless/微信语音/豆包输入法内仍选 Fn/Globe。本 Studio 使用 F19 作为 Fn "
                              "触发键；按下后向系统注入「按住 Fn」。旧版 F18 仍会兼容监听。请授予输入监控与辅助功能。")
            << bindingDecides << QStringLiteral("默认触发键为 F19（Fn/Globe 路由）；请授予输入监控与辅助功能。")
            << presetFixed;
        break;
    default:
        out << QStringLiteral("直接自己指定底层快捷键。") << bindingDecides
            << QStringLiteral("可自由指定单键 / 组合键，或录制固件宏。");
        break;
    }
    return out;
}

}  // namespace VoiceBindingHelp
