import QtQuick
import QivletConfigUI
import QivletConfig

// The first generation's lever: the switch, its knob up for "自动批准" and down
// otherwise, and the caption.
CanvasKeyButton {
    id: lever

    property string switchTitle
    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    property string selectedPart
    property var dirtyParts: []

    pressedScale: layout.pressedScale

    IslandHotspotChrome {
        anchors.fill: parent
        part: "toggleSwitch"
        selectedPart: lever.selectedPart
        dirtyParts: lever.dirtyParts
        theme: lever.theme
        layout: lever.layout
        cornerRadius: lever.layout.hotspotRadius

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: lever.layout.leverLabel.spacing

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: lever.layout.leverLabel.trackWidth
                height: lever.layout.leverLabel.trackHeight

                KeyboardCanvasLeverItem {
                    objectName: "leverSwitch"
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: implicitWidth
                    height: implicitHeight
                    leverSize: Qt.size(lever.width, lever.height)
                    switchTitle: lever.switchTitle
                }
            }

            Text {
                objectName: "caption"
                width: parent.width
                text: lever.switchTitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font: QivletUI.systemFont(Math.max(1, Math.round(lever.layout.leverLabel.captionPixelSize)), Font.Medium)
                color: lever.theme.secondaryLabelColor
            }
        }
    }
}
