import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// Two figures side by side: the plug-ins installed here and those on the market's
// built-in shelf.
ColumnLayout {
    id: card

    property QtObject page: null

    Layout.fillWidth: true
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 12

        Repeater {
            model: [
                { id: "installed", title: qsTr("本机插件"), detail: qsTr("已安装") },
                { id: "shelf", title: qsTr("开源货架"), detail: qsTr("可发现") }
            ]
            delegate: Rectangle {
                id: tile
                required property var modelData
                objectName: "communityStat_" + modelData.id
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: texts.implicitHeight + 24
                radius: 10
                color: QivletSettingsTheme.controlFill

                ColumnLayout {
                    id: texts
                    x: 12
                    y: 12
                    width: tile.width - 24
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        text: tile.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: QivletUI.systemFont(11, Font.Medium)
                        color: QivletSettingsTheme.tertiaryText
                    }
                    Text {
                        objectName: "statValue"
                        Layout.fillWidth: true
                        text: !card.page ? "0"
                            : String(tile.modelData.id === "installed" ? card.page.installedPluginCount : card.page.shelfPluginCount)
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(22, Font.DemiBold)
                        color: QivletSettingsTheme.primaryText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: tile.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: QivletSettingsTheme.rowSubtitleFont
                        color: QivletSettingsTheme.secondaryText
                    }
                }
            }
        }
    }
}
