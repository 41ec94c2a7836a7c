import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// The account page's blue button: the full width offered, 36 high. While isBusy it
// shows a white spinner before the title, dims its fill and ignores clicks; the
// caller's action goes in onClicked.
T.Button {
    id: control

    property string title
    property bool isBusy: false

    Layout.fillWidth: true
    text: title
    enabled: !isBusy
    font: QivletUI.systemFont(13, Font.DemiBold)
    padding: 0
    implicitWidth: row.implicitWidth + 28
    implicitHeight: 36

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            BusyIndicator {
                objectName: "primaryButtonSpinner"
                visible: control.isBusy
                running: visible
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                padding: 0
                palette.dark: QivletSystemColors.white
            }
            Text {
                objectName: "primaryButtonTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: control.title
                textFormat: Text.PlainText
                font: control.font
                color: QivletSystemColors.white
            }
        }
    }

    background: Rectangle {
        radius: 10
        color: QivletSettingsTheme.accentBlue
        opacity: control.isBusy ? 0.7 : 1
    }
}
