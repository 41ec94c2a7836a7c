import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The help centre's diagnostics page: what each permission is needed for, the
// agent's self-check, and where the transcription test is.
ColumnLayout {
    spacing: 8

    HelpTitle {
        icon: "stethoscope"
        title: "权限诊断"
        subtitle: "点底栏的「权限诊断」按钮打开（不是这里的页面）"
    }
    HelpSection {
        title: "权限清单"
        text: "• 蓝牙：连接键盘必需。\n"
              + "• 麦克风：所有语音功能（苹果原生转写、QivType、按住说话）都要用。\n"
              + "• 输入监控：捕获语音键的按下与松开。\n"
              + "• 辅助功能：模拟按键，用于 ⌘V 写回文字、注入 Fn/Globe 等。\n"
              + "• 语音识别：苹果原生转写。\n"
              + "• Siri 与听写（macOS 13 及以上）：原生转写的依赖。"
    }
    HelpSection {
        title: "Agent 健康检查"
        text: "打开「权限诊断」可以看到 Agent 的自检，共三项：\n"
              + "• LaunchAgent 已注册：登录项已安装。\n"
              + "• 进程在跑：launchd 已启动 qivletconfig-agent。\n"
              + "• Hook 已配置：Claude、Cursor、Codex、Kimi 的 JSON 或设置文件里都有 qivlet-hook 的引用。"
    }
    HelpSection {
        title: "转写测试在哪"
        text: "转写测试在权限诊断面板里，不接键盘也能检查 macOS 原生转写能否识别语音。"
              + "转写失败时，原因多半是麦克风权限或缺少语言模型，在「系统设置 → Siri 与听写 → 听写语言」里设置。"
    }
}
