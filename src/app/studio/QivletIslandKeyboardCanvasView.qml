import QtQuick
import QivletConfigUI
import QivletConfig

// The studio's drawn keyboard. It keeps no state: everything it shows comes in
// through its properties, and clicks leave through its signals. The keyboard is as
// large as the space allows at its own proportions, centred both ways.
Item {
    id: canvas

    // The edited mode's four key captions, voice, approve, reject, submit
    // (KeyboardCanvasCaptions::keys of the mode draft).
    property var keyCaptions: ["", "", "", ""]
    // QivletStudioPart raw values.
    property string selectedPart: "lightBar"
    property var dirtyParts: []
    // LightBarPreviewState raw value, for the light-bar preview.
    property string lightBarPreview: "aiRunning"
    property string switchTitle
    // "zv1" draws the first generation, anything else the second.
    property string deviceGeneration: "zv2"
    // The attached module's MagneticModuleType raw value, 0 for none.
    property int magneticAttachedType: 0
    // The light preset for the second generation's light bar.
    property var oceanLightConfig
    property int workMode: 0
    // Optional values: undefined when there is none.
    property var liveLightMode
    property var liveIDEStateValue
    property var keyboardPictureFrameCount
    // The mode on the canvas (slot 0-3; the first generation's light bar follows it too)
    // and its display draft: the animation's path (undefined for none) and its speed.
    property int modeSlot: 0
    property var displayAssetPath
    property int displayFramesPerSecond: 12
    property int switchState: 1
    // "nimboBarEmbedded" or "studioLight".
    property string appearance: "studioLight"
    // Whether keySimulate and switchToggle have a receiver; without one a click
    // on a key or the lever only selects it.
    property bool handlesKeySimulate: false
    property bool handlesSwitchToggle: false

    signal select(string part)
    signal modeSwitch()
    signal keySimulate(string role)
    signal switchToggle()

    readonly property var theme: style.theme
    readonly property var keyRoles: ["voice", "approve", "reject", "submit"]
    // Where the light-bar and display previews go.
    readonly property alias lightBarHotspot: lightBar
    readonly property alias displayHotspot: display

    KeyboardCanvasLayout {
        id: canvasLayout
        appearance: canvas.appearance
        deviceGeneration: canvas.deviceGeneration
        availableWidth: canvas.width
        availableHeight: canvas.height
    }

    KeyboardCanvasStyle {
        id: style
        appearance: canvas.appearance
    }

    Item {
        id: frame
        objectName: "keyboardFrame"
        x: canvasLayout.frame.x
        y: canvasLayout.frame.y
        width: canvasLayout.frame.width
        height: canvasLayout.frame.height

        SoftShadow {
            anchors.fill: decoration
            anchors.margins: -reach
            cornerRadius: canvasLayout.chassisRadius
            radius: canvas.theme.chassisShadowRadius
            verticalOffset: canvas.theme.chassisShadowY
            color: canvas.theme.chassisShadowColor
        }

        KeyboardCanvasFrameItem {
            id: decoration
            anchors.fill: parent
            appearance: canvas.appearance
            deviceGeneration: canvas.deviceGeneration
        }

        QivletIslandKeyboardCanvasLightBar {
            id: lightBar
            objectName: "hotspot.lightBar"
            x: canvasLayout.lightBar.x
            y: canvasLayout.lightBar.y
            width: canvasLayout.lightBar.width
            height: canvasLayout.lightBar.height
            theme: canvas.theme
            layout: canvasLayout
            selectedPart: canvas.selectedPart
            dirtyParts: canvas.dirtyParts
            deviceGeneration: canvas.deviceGeneration
            oceanLightConfig: canvas.oceanLightConfig
            lightBarPreview: canvas.lightBarPreview
            mode: canvas.modeSlot
            liveLightMode: canvas.liveLightMode
            liveIDEStateValue: canvas.liveIDEStateValue
            switchState: canvas.switchState
            onClicked: canvas.select("lightBar")
        }

        QivletIslandKeyboardCanvasDisplay {
            id: display
            objectName: "hotspot.oledDisplay"
            x: canvasLayout.display.x
            y: canvasLayout.display.y
            width: canvasLayout.display.width
            height: canvasLayout.display.height
            theme: canvas.theme
            layout: canvasLayout
            selectedPart: canvas.selectedPart
            dirtyParts: canvas.dirtyParts
            modeSlot: canvas.modeSlot
            assetPath: canvas.displayAssetPath
            framesPerSecond: canvas.displayFramesPerSecond
            frameCount: canvas.keyboardPictureFrameCount
            onClicked: canvas.select("oledDisplay")
        }

        Repeater {
            model: 4

            QivletIslandKeyboardCanvasKey {
                required property int index
                readonly property rect rect: canvasLayout.keys[index]
                objectName: "hotspot." + part
                x: rect.x
                y: rect.y
                width: rect.width
                height: rect.height
                part: "key" + (index + 1)
                role: canvas.keyRoles[index]
                caption: canvas.keyCaptions[index] !== undefined ? canvas.keyCaptions[index] : ""
                appearance: canvas.appearance
                theme: canvas.theme
                layout: canvasLayout
                selectedPart: canvas.selectedPart
                dirtyParts: canvas.dirtyParts
                onClicked: {
                    canvas.select(part)
                    if (canvas.handlesKeySimulate)
                        canvas.keySimulate(role)
                }
            }
        }

        QivletIslandKeyboardCanvasMagneticBase {
            objectName: "hotspot.magneticPort"
            visible: canvasLayout.hasMagneticBase
            z: 2
            x: canvasLayout.magneticBase.x
            y: canvasLayout.magneticBase.y
            width: canvasLayout.magneticBase.width
            height: canvasLayout.magneticBase.height
            attachedType: canvas.magneticAttachedType
            theme: canvas.theme
            layout: canvasLayout
            selectedPart: canvas.selectedPart
            dirtyParts: canvas.dirtyParts
            onClicked: canvas.select("magneticPort")
        }

        QivletIslandKeyboardCanvasModeKey {
            objectName: "modeKey"
            visible: canvasLayout.hasModeKey
            x: canvasLayout.modeKey.x
            y: canvasLayout.modeKey.y
            width: canvasLayout.modeKey.width
            height: canvasLayout.modeKey.height
            appearance: canvas.appearance
            theme: canvas.theme
            layout: canvasLayout
            onClicked: canvas.modeSwitch()
        }

        QivletIslandKeyboardCanvasLever {
            objectName: "hotspot.toggleSwitch"
            visible: canvasLayout.hasLever
            x: canvasLayout.lever.x
            y: canvasLayout.lever.y
            width: canvasLayout.lever.width
            height: canvasLayout.lever.height
            switchTitle: canvas.switchTitle
            theme: canvas.theme
            layout: canvasLayout
            selectedPart: canvas.selectedPart
            dirtyParts: canvas.dirtyParts
            onClicked: {
                canvas.select("toggleSwitch")
                if (canvas.handlesSwitchToggle)
                    canvas.switchToggle()
            }
        }
    }
}
