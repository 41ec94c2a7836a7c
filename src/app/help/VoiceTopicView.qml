import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The help centre's voice page: the kinds of voice preset, short and long press,
// and the permissions the voice key needs.
ColumnLayout {
    spacing: 8

    HelpTitle {
        icon: "mic.circle"
        title: "语音输入"
        subtitle: QivletWording.text("helpVoiceSubtitle")
    }
    HelpSection {
        title: "几种预设的差别"
        text: QivletWording.text("helpVoiceNativePreset") + "\n"
              + QivletWording.text("helpVoiceRelayPreset") + "\n"
              + "• 自定义快捷键：只写入键盘，不作为固定的语音预设接管。\n"
              + "• QivType（顶栏的 QivType 开关）：先识别，再优化提示词；需要登录。"
    }
    HelpSection {
        title: "短按 vs 长按"
        text: "• 短按（Toggle）：第一次按开始录音，第二次按结束；适合长段输入。\n"
              + "• 长按（Hold-to-speak）：按住时录音，松开即停；适合微信、豆包等需要按住的输入法。\n\n"
              + "两种方式同时可用：按住超过触发阈值就算长按，阈值在 Key 1 Inspector 的更多设置里调。"
    }
    HelpNote {
        icon: "hand.raised.fill"
        tint: QivletSystemColors.red
        text: QivletWording.text("helpVoicePermissionsNote")
    }
}
