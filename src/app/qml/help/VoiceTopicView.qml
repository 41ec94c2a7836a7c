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
        subtitle: "macOS 原生语音走 F18；Fn / Globe 触发走 F19"
    }
    HelpSection {
        title: "几种预设的差别"
        text: "• macOS 原生转写：用本地语言做语音识别，结果用 ⌘V 写回光标处；任何输入框都能用。\n"
              + "• Fn/Globe：给 Typeless、微信语音输入、豆包输入法用；需要在对应 App 里把快捷键设成 Fn/Globe。\n"
              + "• 自定义快捷键：只写入键盘，不作为固定的语音预设接管。\n"
              + "• QivType：先识别，再优化提示词；需要登录。"
    }
    HelpSection {
        title: "短按 vs 长按"
        text: "• 短按（Toggle）：第一次按开始录音，第二次按结束；适合长段输入。\n"
              + "• 长按（Hold-to-speak）：按住时录音，松开即停；适合微信、豆包等需要按住的输入法。\n\n"
              + "两种方式在 Key 1 Inspector 的「触发方式」标签页里切换。"
    }
    HelpNote {
        icon: "hand.raised.fill"
        tint: QivletSystemColors.red
        text: "麦克风 + 输入监控 + 辅助功能三个权限都得给。打开「权限诊断」可以一键跳到系统设置对应页。"
    }
}
