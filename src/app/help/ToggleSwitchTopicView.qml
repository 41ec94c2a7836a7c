import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's lever page: the lever's two positions, where the studio's virtual
// lever is switched for the generation shown and its three effects (the third no
// longer takes place), and a box of the lever values the keyboard link holds now,
// following each change.
ColumnLayout {
    id: page

    // The studio's model (QivletStudioViewModel); absent, the values read as at launch.
    property QtObject studio: null
    // The studio's keyboard generation: the first draws the lever on the canvas.
    property bool firstGeneration: false
    readonly property ToggleSwitchTopicViewModel model: pageModel

    spacing: 8

    ToggleSwitchTopicViewModel {
        id: pageModel
        studio: page.studio
        firstGeneration: page.firstGeneration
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
            objectName: "helpTriggerHeading"
            Layout.fillWidth: true
            text: pageModel.triggerHeading
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: QivletUI.withWeight(QivletUI.font.subhead, Font.Medium)
            color: QivletSystemColors.label
        }
        Repeater {
            model: pageModel.triggers
            delegate: HelpTriggerRow {
                required property var modelData
                number: modelData.number
                title: modelData.title
                description: modelData.description
                works: modelData.works
            }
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
