import QtQuick
import QivletConfig
import QivletConfigUI

// The row of three round icon buttons at the top right of the island's keyboard
// miniature: the interaction-sound switch, the main window and quit. The switch's
// value belongs to the host, which stores what soundMutedToggled reports; the
// sound plays once when the switch turns it on. The rules live in the model.
Row {
    id: bar

    property bool isSoundMuted: false
    // Actions without arguments; null does nothing.
    property var openMainWindowAction: null
    property var quitAction: null
    // Width and height of each button.
    property real buttonSize: 22

    signal soundMutedToggled(bool value)

    spacing: 8

    NimboBarIslandMenuBarModel {
        id: rules
        isSoundMuted: bar.isSoundMuted
        orange: QivletSystemColors.orange
        onSoundMutedToggled: value => bar.soundMutedToggled(value)
        onOpenMainWindowRequested: if (bar.openMainWindowAction) bar.openMainWindowAction()
        onQuitRequested: if (bar.quitAction) bar.quitAction()
    }

    // Three buttons that stay while their looks follow the model.
    Repeater {
        model: 3

        Item {
            objectName: "islandMenuButton_" + index
            readonly property var look: rules.buttons[index]
            readonly property string systemName: look.systemName
            readonly property color tint: look.tint
            width: bar.buttonSize
            height: bar.buttonSize
            Accessible.role: Accessible.Button
            Accessible.name: look.accessibilityLabel
            Accessible.onPressAction: rules.press(index)

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.08)
            }
            QivletSymbol {
                anchors.centerIn: parent
                name: parent.systemName
                size: 10
                font.weight: Font.DemiBold
                color: parent.tint
            }
            MouseArea {
                anchors.fill: parent
                onClicked: rules.press(index)
            }
        }
    }
}
