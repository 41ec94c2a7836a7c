import QtQuick
import NimboBar

// The resting capsule of the running island: made from the island state anew on
// every change, as wide as the state's island width, with no outer capsule of its
// own (the notch shell is drawn around it). The pointer counts as over it only
// inside the pill; `hoverAction(true)` tells it entering, `hoverAction(false)` leaving.
Item {
    id: island

    property NimboBarState islandState
    property var hoverAction: null

    implicitWidth: capsule.width
    implicitHeight: capsule.implicitHeight

    NimboBarCompactIslandCapsuleModel {
        id: islandModel
        state: island.islandState
    }

    NimboBarCompactNotchPreviewCapsule {
        id: capsule
        objectName: "capsule"
        width: islandModel.capsuleWidth
        height: implicitHeight
        model: islandModel.model
        agentStatus: islandModel.agentStatus
        showsOuterCapsule: false
    }

    // Only the pill takes the pointer, not the frame's corners.
    NimboBarCapsuleHoverArea {
        objectName: "hoverArea"
        anchors.fill: capsule
        containmentMask: NimboBarCapsuleShape {
            width: capsule.width
            height: capsule.height
        }
        onHoveredChanged: {
            if (typeof island.hoverAction === "function")
                island.hoverAction(hovered)
        }
    }
}
