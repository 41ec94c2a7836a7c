import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// One dictionary entry: phrase over "→ replacement", its switch, edit and delete.
Item {
    id: row

    // {id, phrase, replacementLine, enabled}
    property var entry: ({})
    signal toggled(bool enabled)
    signal edit()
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

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "entryPhrase"
                Layout.fillWidth: true
                text: row.entry.phrase ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Text {
                objectName: "entryReplacement"
                Layout.fillWidth: true
                text: row.entry.replacementLine ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }
        T.Switch {
            id: toggle
            objectName: "entrySwitch"
            checked: row.entry.enabled ?? false
            implicitWidth: 32
            implicitHeight: 18
            onToggled: row.toggled(checked)
            indicator: Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: toggle.checked ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.controlFill
                Rectangle {
                    width: 14
                    height: 14
                    radius: 7
                    y: 2
                    x: toggle.checked ? parent.width - width - 2 : 2
                    color: QivletSystemColors.white
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.12)
                }
            }
        }
        VoiceRowIconButton {
            objectName: "editButton"
            symbol: "pencil"
            toolTip: "编辑"
            onClicked: row.edit()
        }
        VoiceRowIconButton {
            objectName: "deleteButton"
            symbol: "trash"
            toolTip: "删除"
            tint: QivletSettingsTheme.dangerText
            onClicked: row.remove()
        }
    }
}
