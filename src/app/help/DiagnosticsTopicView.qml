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
              + QivletWording.text("helpPermissionMicrophone") + "\n"
              + QivletWording.text("helpPermissionInputMonitoring") + "\n"
              + QivletWording.text("helpPermissionAccessibility") + "\n"
              + QivletWording.text("helpPermissionSpeechRecognition") + "\n"
              + QivletWording.text("helpPermissionLanguageModel")
    }
    HelpSection {
        title: "Agent 健康检查"
        text: "打开「权限诊断」可以看到 Agent 的自检，共三项：\n"
              + QivletWording.text("helpAgentInstalled") + "\n"
              + QivletWording.text("helpAgentRunning") + "\n"
              + "• Hook 已配置：Claude、Cursor、Codex、Kimi 的 JSON 或设置文件里都有 qivlet-hook 的引用。"
    }
    HelpSection {
        title: "转写测试在哪"
        text: QivletWording.text("helpTranscriptionTest")
    }
}
