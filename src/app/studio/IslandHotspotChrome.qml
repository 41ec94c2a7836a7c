import QtQuick
import QivletConfigUI
import QivletConfig

// The selection outline, unsaved-change dot and selection glow around a part of
// the drawn keyboard. The content goes inside; the outline is drawn inside its
// bounds, the dot sits in the top-trailing corner.
Item {
    id: chrome

    property string part
    property string selectedPart
    property var dirtyParts: []
    property keyboardCanvasTheme theme
    property real cornerRadius
    // The canvas layout, for the fixed sizes of the chrome.
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    readonly property bool selected: part === selectedPart
    readonly property bool dirty: dirtyParts.indexOf(part) >= 0
    default property alias content: body.data

    SoftShadow {
        objectName: "glow"
        anchors.fill: body
        anchors.margins: -reach
        visible: chrome.selected
        hollow: true
        cornerRadius: chrome.cornerRadius
        radius: chrome.layout.glowRadius
        color: chrome.theme.hotspotSelectedGlow
    }

    Item {
        id: body
        anchors.fill: parent

        Rectangle {
            objectName: "outline"
            z: 1
            anchors.fill: parent
            radius: chrome.cornerRadius
            color: "transparent"
            border.width: chrome.selected ? chrome.layout.selectedOutlineWidth : chrome.layout.idleOutlineWidth
            border.color: chrome.selected ? chrome.theme.hotspotSelectedStroke : chrome.theme.hotspotIdleStroke
        }

        Rectangle {
            objectName: "dirtyDot"
            z: 1
            visible: chrome.dirty
            width: chrome.layout.dirtyDotDiameter
            height: width
            radius: width / 2
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: chrome.layout.dirtyDotInset
            anchors.rightMargin: chrome.layout.dirtyDotInset
            color: QivletSystemColors.orange
        }
    }
}
