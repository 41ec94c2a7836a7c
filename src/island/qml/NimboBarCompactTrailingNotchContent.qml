import QtQuick
import QtQuick.Layouts
import QivletConfigUI
import NimboBar

// The resting capsule's right side: the right slot, then the microphone glyph.
RowLayout {
    id: trailing

    property nimboBarCompactNotchModel model
    readonly property NimboBarCompactTrailingNotchContentModel contentModel: sideModel

    spacing: 6

    NimboBarCompactTrailingNotchContentModel {
        id: sideModel
        model: trailing.model
    }

    NimboBarCompactSlotView {
        objectName: "rightSlot"
        Layout.alignment: Qt.AlignVCenter
        slotContent: sideModel.slot
    }

    Item {
        objectName: "micGlyph"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: 14
        implicitHeight: 14

        QivletSymbol {
            anchors.centerIn: parent
            name: sideModel.micSymbol
            size: NimboBarDesignTokens.typography.compactMic.pixelSize
            color: sideModel.micColor
        }
    }
}
