import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's display page: the screen's format, the default animations, how
// to put one's own, the canvas badge, and a live card of what the keyboard's flash
// holds per mode, following each change of the keyboard link.
ColumnLayout {
    id: page

    // The studio's model (QivletStudioViewModel); absent, every mode reads unread.
    property QtObject studio: null
    readonly property OLEDTopicViewModel model: pageModel

    spacing: 8

    OLEDTopicViewModel {
        id: pageModel
        studio: page.studio
    }

    HelpTitle {
        icon: "play.tv"
        title: "LCD 屏幕"
        subtitle: "0.96\" IPS · 160×80 · RGB565 · 内置 16 Mbit Flash 存帧"
    }
    HelpSection {
        title: "默认动图（连接即自动同步）"
        text: "• Mode 1 → claude_0.gif（出厂内置）\n"
              + "• Mode 2 → cursor.gif\n"
              + "• Mode 3 → codex.gif\n"
              + "• Mode 4 → 预留/自定义\n\n"
              + "首次连接时，主 App 发现某个 Mode 的 flash 槽位为空，会自动把 App 资源里对应的默认 GIF 推送到键盘。"
    }
    HelpSection {
        title: "替换成自己的 GIF"
        text: "1. 在画布上点 LCD 屏幕，右侧 Inspector 显示它的配置（Studio 打开时已接管 BLE）。\n"
              + "2. 点 Inspector 里的“选择 GIF 或图片”，选一个 .gif：源文件 ≤ 2 MB，单模式最多 70 帧；可以先在虚拟屏上预览。\n"
              + "3. 确认后点底部「写入键盘」，一次性写入设备。"
    }
    HelpSection {
        title: "LCD 角标的含义"
        text: "• 绿色“✓ 已上传 N 帧”：键盘 flash 里确实存着 N 帧，由你推送或由自动同步推送。\n"
              + "• 灰色“未上传”：flash 为空，屏幕显示固件默认画面或什么都不显示。\n"
              + "• 没有角标：主 App 还没有在自己持有 BLE 时读过状态；Studio 接管 BLE 后才会显示角标。"
    }
    Rectangle {
        objectName: "helpFlashCard"
        Layout.fillWidth: true
        implicitHeight: flash.implicitHeight + 24
        radius: 10
        color: QivletSystemColors.controlBackground
        ColumnLayout {
            id: flash
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
            Text {
                text: "现在键盘 flash 各 Mode 状态"
                textFormat: Text.PlainText
                font: QivletUI.withWeight(QivletUI.font.subhead, Font.Medium)
                color: QivletSystemColors.label
            }
            Repeater {
                model: pageModel.rows
                delegate: RowLayout {
                    id: flashRow
                    required property var modelData
                    required property int index
                    readonly property color tone: modelData.status === "frames" ? QivletSystemColors.green
                                                  : modelData.status === "empty" ? QivletSystemColors.secondaryLabel
                                                  : QivletSystemColors.tertiaryLabel
                    objectName: "helpFlashRow_" + index
                    Layout.fillWidth: true
                    Text {
                        objectName: "helpFlashLabel"
                        text: flashRow.modelData.label
                        textFormat: Text.PlainText
                        font: QivletUI.font.callout
                        color: QivletSystemColors.label
                    }
                    Item { Layout.fillWidth: true }
                    QivletSymbol {
                        visible: flashRow.modelData.symbol.length > 0
                        name: flashRow.modelData.symbol
                        size: QivletUI.font.callout.pixelSize
                        color: flashRow.tone
                    }
                    Text {
                        objectName: "helpFlashStatus"
                        text: flashRow.modelData.text
                        textFormat: Text.PlainText
                        font: QivletUI.font.callout
                        color: flashRow.tone
                    }
                }
            }
        }
    }
    HelpNote {
        icon: "info.circle.fill"
        tint: QivletSystemColors.blue
        text: "切换 Mode 时 LCD 会先闪一下当前按键 description 文本（机械感效果），约 1 秒后回到该 Mode 的动图。"
    }
}
