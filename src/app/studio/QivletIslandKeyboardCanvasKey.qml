import QtQuick
import QtQuick.Controls
import QivletConfigUI
import QivletConfig

// One of the four keys: its cap with the role's icon and a one-line caption.
CanvasKeyButton {
    id: key

    property string part
    property string role
    property string caption
    property string appearance
    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    property string selectedPart
    property var dirtyParts: []

    pressedScale: layout.pressedScale

    // A caption too long for the key shows whole on hover.
    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered && captionText.truncated
    ToolTip.delay: 600
    ToolTip.text: key.caption

    IslandHotspotChrome {
        anchors.fill: parent
        part: key.part
        selectedPart: key.selectedPart
        dirtyParts: key.dirtyParts
        theme: key.theme
        layout: key.layout
        cornerRadius: key.layout.hotspotRadius

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: key.layout.keyLabel.spacing

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: key.layout.keyLabel.capWidth
                height: key.layout.keyLabel.capHeight

                QivletIslandKeyboardCanvasKeyCap {
                    anchors.fill: parent
                    appearance: key.appearance
                    theme: key.theme
                    cornerRadius: key.layout.keyLabel.capRadius
                }

                CanvasKeyRoleIcon {
                    objectName: "roleIcon"
                    anchors.centerIn: parent
                    role: key.role
                    color: key.theme.keyIconColor
                    size: key.layout.keyLabel.iconSize
                }
            }

            Text {
                id: captionText
                objectName: "caption"
                width: parent.width
                text: key.caption
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font: QivletUI.systemFont(Math.max(1, Math.round(key.layout.keyLabel.captionPixelSize)), Font.Medium)
                color: key.theme.keyLabelColor
            }
        }
    }
}
