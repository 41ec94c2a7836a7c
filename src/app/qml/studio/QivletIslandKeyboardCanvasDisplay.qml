import QtQuick
import QivletConfig

// The display's hotspot: a plain button in the hotspot chrome. The screen
// inside it goes into `preview`.
CanvasKeyButton {
    id: display

    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    property string selectedPart
    property var dirtyParts: []
    default property alias preview: chrome.content

    plain: true

    content: IslandHotspotChrome {
        id: chrome
        anchors.fill: parent
        part: "oledDisplay"
        selectedPart: display.selectedPart
        dirtyParts: display.dirtyParts
        theme: display.theme
        layout: display.layout
        cornerRadius: display.layout.hotspotRadius
    }
}
