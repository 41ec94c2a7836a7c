/*
 * Builds the help text from string pieces and the shared wording, and keeps no state. Both
 * functions first pass their argument through VoicePresets::effective, so a raw preset such as
 * wechat gives the same text as the choice it shows as. The list starts with three common lines,
 * and a switch then appends the ones for that choice.
 */
#include "studio/VoiceBindingHelp.h"

#include "foundation/LinuxWording.h"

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
        // + binds tighter than <<, so the joined pieces append as one line; with the three below,
        // this makes seven.
        out << QStringLiteral("调用") + LinuxWording::text(LinuxWording::Text::nativeTranscription) + QStringLiteral("，识别完成后以 ")
                   + LinuxWording::text(LinuxWording::Text::pasteShortcut)
                   + QStringLiteral("写回当前光标位置。适合 Claude Code、Kimi Code、Codex 等 CLI 终端及任意输入框。"
                                    "按一次开始，再按一次结束。")
            << bindingDecides << QStringLiteral("默认触发键为 F18；") + LinuxWording::text(LinuxWording::Text::speechPermissionsHint)
            << presetFixed;
        break;
    case VoicePreset::typeless:
        out << LinuxWording::text(LinuxWording::Text::relayPresetHelp) << bindingDecides << LinuxWording::text(LinuxWording::Text::relayPresetDefaultKey)
            << presetFixed;
        break;
    // effective() yields three values, so custom alone arrives here.
    default:
        out << QStringLiteral("直接自己指定底层快捷键。") << bindingDecides
            << QStringLiteral("可自由指定单键 / 组合键，或录制固件宏。");
        break;
    }
    return out;
}

}  // namespace VoiceBindingHelp
