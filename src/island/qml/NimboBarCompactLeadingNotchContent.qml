import QtQuick
import QtQuick.Layouts
import QivletConfigUI
import NimboBar

// The resting capsule's left side: the resting cluster, then the left slot.
RowLayout {
    id: leading

    property nimboBarCompactNotchModel model
    readonly property NimboBarCompactLeadingNotchContentModel contentModel: sideModel

    spacing: 6

    NimboBarCompactLeadingNotchContentModel {
        id: sideModel
        model: leading.model
    }

    Item {
        objectName: "restingCluster"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: cluster.implicitWidth
        implicitHeight: cluster.implicitHeight

        Row {
            id: cluster
            spacing: 5

            Rectangle {
                objectName: "appSquare"
                visible: sideModel.clusterKind === "appSquare"
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 3
                color: NimboBarDesignTokens.color.accentIslandBlue
            }
            QivletSymbol {
                objectName: "pauseGlyph"
                visible: sideModel.clusterKind === "appSquare" && sideModel.showsPauseGlyph
                anchors.verticalCenter: parent.verticalCenter
                name: "pause.fill"
                size: 7
                color: QivletUI.withOpacity(NimboBarDesignTokens.color.textPrimary, 0.95)
            }
            QivletSymbol {
                objectName: "dashedSquare"
                visible: sideModel.clusterKind === "dashedSquare"
                anchors.verticalCenter: parent.verticalCenter
                name: "square.dashed"
                size: 10
                color: QivletUI.withOpacity(NimboBarDesignTokens.color.textPrimary, 0.55)
            }
            // The platform's smallest spinner, drawn at 0.65 of its size.
            NimboBarWaitingSpinnerItem {
                objectName: "waitingSpinner"
                visible: sideModel.clusterKind === "spinner"
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                scale: 0.65
                color: NimboBarDesignTokens.color.textPrimary
            }
        }
    }

    NimboBarCompactSlotView {
        objectName: "leftSlot"
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        Layout.maximumWidth: Math.ceil(implicitWidth)
        slotContent: sideModel.slot
    }
}
