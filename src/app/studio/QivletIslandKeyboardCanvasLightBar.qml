import QtQuick
import QivletConfig

// The light bar's hotspot: a plain button in the hotspot chrome. The second
// generation shows the light preset as 3 rows of 14 lights, the first its ten
// animated LEDs.
CanvasKeyButton {
    id: lightBar

    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    property string selectedPart
    property var dirtyParts: []
    property string deviceGeneration: "zv2"
    property var oceanLightConfig: ({})
    property string lightBarPreview: "aiRunning"
    property int mode: 0
    property var liveLightMode
    property var liveIDEStateValue
    property int switchState: 1
    readonly property bool firstGeneration: deviceGeneration === "zv1"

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

        Rectangle {
            anchors.fill: parent
            visible: !lightBar.firstGeneration
            radius: 8
            color: lightBar.theme.ledSlotFill

            OceanLightPreviewView {
                objectName: "oceanLightPreview"
                anchors.fill: parent
                config: lightBar.oceanLightConfig
                rowCount: 3
                ledsPerRow: 14
            }
        }

        KeyboardCanvasLightBarItem {
            objectName: "firstGenerationLeds"
            anchors.fill: parent
            visible: lightBar.firstGeneration
            slotColor: lightBar.theme.ledSlotFill
            lightBarPreview: lightBar.lightBarPreview
            mode: lightBar.mode
            liveLightMode: lightBar.liveLightMode
            liveIDEStateValue: lightBar.liveIDEStateValue
            switchState: lightBar.switchState
        }
    }
}
