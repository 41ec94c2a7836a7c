import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's lever page: the lever's two positions, the three effects of a
// click on the studio's lever (the third no longer takes place), and a box of the
// lever values the keyboard link holds now, following each change.
ColumnLayout {
    id: page

    // The studio's model (QivletStudioViewModel); absent, the values read as at launch.
    property QtObject studio: null
    readonly property ToggleSwitchTopicViewModel model: pageModel

    spacing: 8

    ToggleSwitchTopicViewModel {
        id: pageModel
        studio: page.studio
    }

    HelpTitle {
        icon: "switch.2"
        title: "虚拟拨杆"
        subtitle: "物理拨杆坏了？或想软件控制？看这里"
    }
    HelpSection {
        title: "两档分别管什么"
        text: "• 自动批准（switchState=0）：Hook 拦截每次工具调用 / 命令请求时直接放行\n"
              + "• 手动批准（switchState=1）：Hook 把决定交回终端，由你手动按 Key2/Key3 通过或拒绝"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: "点画布拨杆触发三件事（不是所有都生效）："
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.withWeight(QivletUI.font.subhead, Font.Medium)
            color: QivletSystemColors.label
        }
        HelpTriggerRow {
            number: "1"
            title: "乐观更新画布"
            description: "立即翻转画布拨杆位置 + 顶部状态栏；视觉零延迟"
        }
        HelpTriggerRow {
            number: "2"
            title: "通知 Agent 设置 userSwitchOverride"
            description: "Hook 的 auto-approve 立即切换到你选的档位。持久化到 UserDefaults，agent 重启仍生效"
        }
        HelpTriggerRow {
            number: "3"
            title: "软件覆盖拨杆"
            description: "最新固件 0x91 已用于灯效预览；虚拟拨杆只影响 Hook auto-approve，不再写键盘 sw_state。"
            works: false
        }
    }
    HelpNote {
        icon: "exclamationmark.triangle.fill"
        tint: QivletSystemColors.orange
        text: "虚拟拨杆不再占用 0x91，避免与最新固件的灯效预览命令冲突。"
    }
    Rectangle {
        objectName: "helpLeverStatus"
        Layout.fillWidth: true
        implicitHeight: status.implicitHeight + 24
        radius: 10
        color: QivletSystemColors.controlBackground
        ColumnLayout {
            id: status
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Text {
                text: "现状一览"
                textFormat: Text.PlainText
                font: QivletUI.withWeight(QivletUI.font.subhead, Font.Medium)
                color: QivletSystemColors.label
            }
            Repeater {
                model: pageModel.rows
                delegate: HelpStateRow {
                    required property var modelData
                    required property int index
                    objectName: "helpLeverRow_" + index
                    label: modelData.label
                    value: modelData.value
                }
            }
        }
    }
}
