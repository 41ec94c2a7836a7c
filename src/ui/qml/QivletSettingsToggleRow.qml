import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A row with a title, an optional subtitle and a switch. Moving the switch emits
// toggled(value) and leaves isOn to the caller: once the caller has acted, the switch
// shows isOn again, so a value the caller refused springs back.
Item {
    id: row

    property string title
    property string subtitle
    property bool isOn
    signal toggled(bool value)

    Layout.fillWidth: true
    implicitWidth: layout.implicitWidth + 36
    implicitHeight: layout.implicitHeight + 28

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: implicitWidth

            Text {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
                elide: Text.ElideRight
            }
            Text {
                objectName: "rowSubtitle"
                visible: row.subtitle.length > 0
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            Layout.preferredWidth: 8
        }

        QivletSettingsSwitch {
            objectName: "rowSwitch"
            isOn: row.isOn
            onMoved: value => row.toggled(value)
        }
    }
}
