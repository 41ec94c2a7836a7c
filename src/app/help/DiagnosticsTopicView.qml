import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The help centre's diagnostics page: what each of the sheet's checks is needed for
// (none asks for a grant here), where the agent's and the hooks' states are, and
// where the transcription test is.
ColumnLayout {
    spacing: 8

    HelpTitle {
        icon: "stethoscope"
        title: "权限诊断"
        subtitle: "点底栏的「权限诊断」按钮打开（不是这里的页面）"
    }
    HelpSection {
        title: "权限清单"
        text: "这台电脑无需授权，也不弹授权对话框：面板里每一项写着“已开启”或缺什么。\n"
              + "• 蓝牙：连接键盘必需；系统的蓝牙服务打开即可用，不在面板里，看顶栏的“已连接”。\n"
              + QivletWording.text("helpPermissionMicrophone") + "\n"
              + QivletWording.text("helpPermissionInputMonitoring") + "\n"
              + QivletWording.text("helpPermissionAccessibility") + "\n"
              + QivletWording.text("helpPermissionSpeechRecognition") + "\n"
              + QivletWording.text("helpPermissionLanguageModel")
    }
    HelpSection {
        title: "Agent 与 Hook 在哪看"
        text: QivletWording.text("helpAgentCheck")
    }
    HelpSection {
        title: "转写测试在哪"
        text: QivletWording.text("helpTranscriptionTest")
    }
}
