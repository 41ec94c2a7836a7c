import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The studio's left pane, top to bottom: the device header with the status icons,
// the drawn keyboard of the selected mode, the mode switch panel and the hardware
// assembly placeholder. Every value comes from the studio's canvas inputs; the
// keyboard's clicks go back to the studio.
ColumnLayout {
    id: pane

    property QtObject studio: null
    readonly property QtObject inputs: studio ? studio.canvas : null
    readonly property bool isEmbedded: studio ? studio.isEmbedded : true
    readonly property color headerTextColor: isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label

    spacing: isEmbedded ? 12 : 16

    RowLayout {
        id: deviceHeader
        objectName: "deviceHeader"
        Layout.fillWidth: true
        spacing: 10

        Text {
            objectName: "deviceName"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: pane.inputs ? pane.inputs.deviceName : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: QivletUI.systemFont(pane.isEmbedded ? 22 : 20, Font.DemiBold)
            color: pane.headerTextColor
        }
        NimboBarIslandDeviceStatusIcons {
            objectName: "deviceStatusIcons"
            Layout.leftMargin: 8
            keyboardConnected: pane.inputs ? pane.inputs.keyboardConnected : false
            batteryLevel: pane.inputs ? pane.inputs.batteryLevel : 0
            voiceRecording: pane.inputs ? pane.inputs.voiceRecording : false
            voiceListening: pane.inputs ? pane.inputs.voiceListening : false
            leverIsAuto: pane.inputs ? pane.inputs.leverIsAuto : false
            leverKnown: pane.inputs ? pane.inputs.leverKnown : false
            // The header lies on the page, not on the dark island.
            neutralTint: Qt.rgba(pane.headerTextColor.r, pane.headerTextColor.g, pane.headerTextColor.b, 1)
        }
    }

    Item {
        id: canvasFrame
        objectName: "canvasFrame"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 120
        Layout.maximumHeight: width / (pane.isEmbedded ? 122 / 54 : 109 / 54)

        QivletIslandKeyboardCanvasView {
            objectName: "studioCanvas"
            anchors.fill: parent
            keyCaptions: pane.inputs ? pane.inputs.keyCaptions : ["", "", "", ""]
            selectedPart: pane.studio ? pane.studio.selectedPart : "key1"
            lightBarPreview: pane.inputs ? pane.inputs.lightBarPreview : "aiRunning"
            switchTitle: pane.inputs ? pane.inputs.switchTitle : ""
            dirtyParts: pane.studio ? pane.studio.dirtyParts : []
            deviceGeneration: pane.inputs ? pane.inputs.deviceGeneration : "zv2"
            magneticAttachedType: pane.inputs ? pane.inputs.magneticAttachedType : 0
            oceanLightConfig: pane.inputs ? pane.inputs.oceanLightConfig : ({})
            workMode: pane.inputs ? pane.inputs.workMode : 0
            liveLightMode: pane.inputs ? pane.inputs.liveLightMode : undefined
            liveIDEStateValue: pane.inputs ? pane.inputs.liveIDEStateValue : undefined
            switchState: pane.inputs ? pane.inputs.switchState : 1
            keyboardPictureFrameCount: pane.inputs ? pane.inputs.keyboardPictureFrameCount : undefined
            modeSlot: pane.studio ? pane.studio.selectedMode : 0
            displayAssetPath: pane.inputs ? pane.inputs.displayAssetPath : undefined
            displayFramesPerSecond: pane.inputs ? pane.inputs.displayFramesPerSecond : 12
            appearance: pane.inputs ? pane.inputs.appearance : "nimboBarEmbedded"
            handlesKeySimulate: true
            handlesSwitchToggle: true
            onSelect: part => pane.studio.selectedPart = part
            onModeSwitch: pane.studio.cycleModeForward()
            onKeySimulate: role => pane.studio.simulateKey(role)
            onSwitchToggle: pane.studio.toggleVirtualSwitch()
        }
    }

    QivletStudioModePanel {
        id: modeSwitchPanel
        objectName: "modeSwitchPanel"
        Layout.fillWidth: true
        studio: pane.studio
    }

    // While the mode panel's tip shows, it gives its place to the tip where the pane
    // could not hold it beside the canvas at its full height: the canvas gives up less.
    QivletStudioHardwareAssemblyPlaceholder {
        id: placeholder
        objectName: "hardwareAssemblyPlaceholder"
        visible: !modeSwitchPanel.tipShown
                 || deviceHeader.implicitHeight + canvasFrame.Layout.maximumHeight + modeSwitchPanel.implicitHeight
                    + placeholder.implicitHeight + 3 * pane.spacing <= pane.height
        Layout.fillWidth: true
        isEmbedded: pane.isEmbedded
    }
}
