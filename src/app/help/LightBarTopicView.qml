import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's light-bar page: the bar's colour per AI-tool state in Mode 1,
// what the canvas shows of it for the generation shown, and the automatic
// position's rainbow override.
ColumnLayout {
    id: page

    // The studio's keyboard generation: the first's canvas mirrors the state colours.
    property bool firstGeneration: false

    spacing: 8

    LightBarTopicViewModel {
        id: pageModel
        firstGeneration: page.firstGeneration
    }

    HelpTitle {
        icon: "rainbow"
        title: "灯条颜色"
        subtitle: pageModel.subtitle
    }
    HelpSection {
        title: "颜色对照表"
        text: "下面是 Mode 1（Claude）下，固件按 IDE state 的实际行为："
    }
    ColumnLayout {
        objectName: "helpSwatches"
        Layout.fillWidth: true
        spacing: 8
        HelpSwatch {
            color: "#F02029"
            label: "0xF02029 (红)"
            detail: "SessionStart / Stop / PostToolUse / PermissionRequest / UserPromptSubmit"
        }
        HelpSwatch {
            color: "#2050FF"
            label: "0x2050FF (蓝)"
            detail: "PreToolUse — 工具开始执行（manual 档专属）"
        }
        HelpSwatch {
            color: QivletUI.withOpacity(QivletSystemColors.gray, 0.3)
            label: "OFF (熄灭)"
            detail: "SessionEnd — Claude 会话结束"
        }
    }
    HelpSection {
        title: "Auto 档的彩虹覆盖"
        text: "拨杆在自动档（switchState=0）时，固件会把部分状态强制换成彩虹效果：\n"
              + "• PreToolUse / PermissionRequest → 整条彩虹波浪\n"
              + "• PostToolUse / UserPromptSubmit → 单点彩虹流水\n\n"
              + "所以“Cursor 一跑灯条变彩虹”是自动档的视觉标志，并不是 Cursor 特有的行为。"
    }
    HelpNote {
        icon: "exclamationmark.triangle.fill"
        tint: QivletSystemColors.orange
        text: pageModel.modesNote
    }
}
