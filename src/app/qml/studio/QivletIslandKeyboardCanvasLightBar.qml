import QtQuick
import QivletConfig

// The light bar's hotspot: a plain button in the hotspot chrome. The preview
// inside it goes into `preview`.
CanvasKeyButton {
    id: lightBar

    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    property string selectedPart
    property var dirtyParts: []
    default property alias preview: chrome.content

    plain: true

    content: IslandHotspotChrome {
        id: chrome
        anchors.fill: parent
        part: "lightBar"
        selectedPart: lightBar.selectedPart
        dirtyParts: lightBar.dirtyParts
        theme: lightBar.theme
        layout: lightBar.layout
        cornerRadius: lightBar.layout.hotspotRadius
    }
}
