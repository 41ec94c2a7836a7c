import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// One record of the history: time, text (at most two lines) with why a recording
// gave none, the retry of a cancelled or failed dictation, and the menu with copy
// and delete.
Item {
    id: row

    // {id, time, text, detail, canRetry, retrying}
    property var record: ({})
    signal retry()
    signal copy()
    signal remove()

    implicitWidth: layout.implicitWidth + 36
    implicitHeight: layout.implicitHeight + 24

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        Text {
            objectName: "recordTime"
            Layout.preferredWidth: 56
            Layout.minimumWidth: 56
            Layout.maximumWidth: 56
            text: row.record.time ?? ""
            textFormat: Text.PlainText
            font: QivletUI.monospacedFont(12)
            color: QivletSettingsTheme.tertiaryText
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "recordText"
                Layout.fillWidth: true
                text: row.record.text ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: QivletUI.systemFont(13)
                color: QivletSettingsTheme.primaryText
            }
            Text {
                objectName: "recordDetail"
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.record.detail ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font: QivletUI.systemFont(11)
                color: QivletSettingsTheme.secondaryText
            }
        }
        QivletSecondaryButton {
            objectName: "retryButton"
            visible: row.record.canRetry ?? false
            enabled: !(row.record.retrying ?? false)
            text: "重试"
            symbol: "arrow.clockwise"
            font: QivletUI.systemFont(11, Font.Medium)
            leftPadding: 9
            rightPadding: 9
            topPadding: 4
            bottomPadding: 4
            onClicked: row.retry()
        }
        T.Button {
            id: more
            objectName: "recordMenuButton"
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            onClicked: menu.open()

            contentItem: QivletSymbol {
                name: "ellipsis"
                size: 12
                font.weight: Font.DemiBold
                color: QivletSettingsTheme.tertiaryText
                opacity: more.down ? 0.6 : 1
            }
            background: Item {}

            VoiceRowMenu {
                id: menu
                objectName: "recordMenu"
                x: more.width - width
                y: more.height + 2
                items: [{ text: "复制", destructive: false }, { text: "删除", destructive: true }]
                onChosen: index => index === 0 ? row.copy() : row.remove()
            }
        }
    }
}
