import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The help centre's diagnostics page: what each of the sheet's badges is needed for
// (none asks for a grant here), one item per badge, where the agent's and the hooks'
// states are, and where the transcription test is.
ColumnLayout {
    spacing: 8

    HelpTitle {
        icon: "stethoscope"
        title: "权限诊断"
        subtitle: "点底栏的「权限诊断」按钮打开（不是这里的页面）"
    }
    HelpSection {
        title: "权限清单"
        text: QivletWording.text("helpPermissionsIntro") + "\n"
              + QivletWording.text("helpPermissionMicrophone") + "\n"
              + QivletWording.text("helpPermissionInputMonitoring") + "\n"
              + QivletWording.text("helpPermissionAccessibility") + "\n"
              + QivletWording.text("helpPermissionSpeechRecognition") + "\n"
              + QivletWording.text("helpPermissionBluetooth")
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
