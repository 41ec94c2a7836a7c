import QtQuick
import QivletConfig
import QivletConfigUI

// The light preset drawn as a grid of lights on a dark rounded backing; with the
// power switch off a line of text instead.
Item {
    id: preview

    // OceanLightConfig in its map form.
    property var config: ({})
    property int rowCount: 3
    property int ledsPerRow: 14

    Rectangle {
        anchors.fill: parent
        radius: Math.min(height / 2, 14)
        color: Qt.rgba(0, 0, 0, 0.14)
    }

    OceanLightPreviewItem {
        id: lights
        objectName: "oceanLights"
        anchors.fill: parent
        visible: isPoweredOn
        config: preview.config ? preview.config : ({})
        rowCount: preview.rowCount
        ledsPerRow: preview.ledsPerRow
    }

    Text {
        objectName: "oceanLightsOff"
        anchors.centerIn: parent
        visible: !lights.isPoweredOn
        text: lights.offText
        textFormat: Text.PlainText
        font: QivletUI.systemFont(10)
        color: QivletSystemColors.secondaryLabel
    }
}
