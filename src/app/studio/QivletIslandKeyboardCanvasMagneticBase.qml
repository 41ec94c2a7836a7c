import QtQuick
import QivletConfigUI
import QivletConfig

// The second generation's magnetic port: the base (empty or with its module) in a
// square and the module's name under it. The stack is centred on the hotspot and
// reaches beyond it above and below.
CanvasKeyButton {
    id: base

    property int attachedType
    property keyboardCanvasTheme theme
    property KeyboardCanvasLayout layout: KeyboardCanvasLayout {}
    property string selectedPart
    property var dirtyParts: []

    pressedScale: layout.pressedScale

    Column {
        anchors.centerIn: parent
        spacing: base.layout.magneticBaseLabel.spacing

        IslandHotspotChrome {
            anchors.horizontalCenter: parent.horizontalCenter
            width: base.layout.magneticBaseLabel.side
            height: base.layout.magneticBaseLabel.side
            part: "magneticPort"
            selectedPart: base.selectedPart
            dirtyParts: base.dirtyParts
            theme: base.theme
            layout: base.layout
            cornerRadius: base.layout.magneticBaseLabel.chromeRadius

            MagneticBaseView {
                objectName: "magneticBaseView"
                anchors.fill: parent
                anchors.margins: -base.layout.magneticBaseLabel.bleed
                bleed: base.layout.magneticBaseLabel.bleed
                attachedType: base.attachedType
            }
        }

        Text {
            objectName: "caption"
            anchors.horizontalCenter: parent.horizontalCenter
            width: base.width
            text: KeyboardCanvasTexts.magneticBaseCaption(base.attachedType)
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: QivletUI.systemFont(Math.round(base.layout.magneticBaseLabel.captionPixelSize), Font.DemiBold)
            color: base.attachedType !== 0 ? base.theme.keyLabelColor : base.theme.secondaryLabelColor
        }
    }
}
