import QtQuick
import QtQuick.Layouts
import QivletConfig
import CorvaneKit
import NimboBar

// The notch island at the top of a screen, for the README's picture
// (scripts/docs-screenshots): at rest while the agent codes, and expanded while
// a permission request waits for the lever.
Rectangle {
    width: row.implicitWidth + 80
    height: row.implicitHeight + 40
    gradient: Gradient {
        GradientStop { position: 0; color: "#2b3a55" }
        GradientStop { position: 1; color: "#5a6f8f" }
    }

    NimboBarState {
        id: resting
        islandWidth: 420
        keyboardConnected: true
        Component.onCompleted: batteryLevel = 82
        leverKnown: true
        leverIsAuto: true
        agentStatus: NimboBarAgentStatuses.NimboBarAgentStatus.coding
        compactStatusPrimary: "Claude"
        compactStatusSecondary: "editing"
        compactRightSlot: NimboBarRightSlotDisplays.NimboBarRightSlotDisplay.battery
    }
    NimboBarState {
        id: approval
        islandWidth: 450
        keyboardConnected: true
        Component.onCompleted: batteryLevel = 82
        leverKnown: true
        leverIsAuto: false
        liveIDEStateValue: 1
    }

    RowLayout {
        id: row
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 60

        // The resting capsule hanging from the screen's top edge.
        NotchShapeItem {
            Layout.alignment: Qt.AlignTop
            implicitWidth: compact.implicitWidth + 24
            implicitHeight: compact.implicitHeight + 4
            topCornerRadius: 6
            bottomCornerRadius: 14

            NimboBarCompactIslandCapsule {
                id: compact
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                islandState: resting
            }
        }

        // The island expanded under the pointer.
        NotchShapeItem {
            Layout.alignment: Qt.AlignTop
            implicitWidth: expanded.implicitWidth + 30
            implicitHeight: expanded.implicitHeight + 16
            topCornerRadius: 15
            bottomCornerRadius: 24

            NimboBarIslandExpandedView {
                id: expanded
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                islandState: approval
            }
        }
    }
}
