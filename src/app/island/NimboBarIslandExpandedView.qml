import QtQuick
import QivletConfig
import NimboBar

// What the notch island shows while it is expanded: the keyboard miniature with the
// status, title, progress and keys its model works out, as wide as the island and
// drawn up into the notch lane. Each showing runs the model's appear steps; the
// pointer entering and leaving anywhere over it is told to the island.
Item {
    id: view
    objectName: "islandExpandedView"

    // The application's keyboard link (QivletBLEManager).
    property QtObject bleManager: null
    // The application's one island state.
    property NimboBarState islandState: null
    // The notch lane's padding above the chassis, which is then drawn that much higher.
    readonly property real laneTopPadding: -rules.notchLaneHeaderOffset

    implicitWidth: rules.islandWidth
    implicitHeight: chassis.implicitHeight + laneTopPadding

    NimboBarIslandExpandedViewModel {
        id: rules
        objectName: "islandExpandedViewModel"
        state: view.islandState
        bleManager: view.bleManager
    }

    onVisibleChanged: {
        if (visible)
            rules.appear()
    }

    HoverHandler {
        onHoveredChanged: rules.setHovered(hovered)
    }

    NimboBarHardwareChassis {
        id: chassis
        objectName: "islandChassis"
        width: rules.islandWidth
        anchors.horizontalCenter: parent.horizontalCenter
        y: view.laneTopPadding + rules.notchLaneHeaderOffset
        status: rules.displayStatus
        islandState: view.islandState
        taskTitle: rules.taskTitle
        progress: rules.progress
        keys: rules.commandKeys
        isSoundMuted: rules.isIslandSoundMuted
        petAppearance: rules.petAppearance
        focusTimer: NimboBarFocusTimerStore
        onSoundMutedToggled: value => rules.isIslandSoundMuted = value
        onOpenMainWindowRequested: rules.openMainWindow()
        onQuitRequested: rules.requestQuit()
        onPetTapped: rules.cyclePreviewStatus()
        onKeyClicked: index => rules.pressKey(index)
    }
}
