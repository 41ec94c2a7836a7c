import QtQuick
import QivletConfig
import QivletConfigUI

// Up to four status symbols side by side: the keyboard, its battery (or the wait
// for it), the voice input and, once the lever is known, its approval mode. It
// shows exactly the values it is given and does nothing when clicked.
Row {
    id: row

    property bool keyboardConnected: false
    property int batteryLevel: 0
    property bool voiceRecording: false
    property bool voiceListening: false
    property bool leverIsAuto: false
    property bool leverKnown: false
    property font iconFont: QivletUI.systemFont(11, Font.DemiBold)
    property color accentCyan: Qt.rgba(0.337, 0.761, 1.0, 1)
    // The quiet symbols' colour: white on the island, the text colour on a light page.
    property color neutralTint: "white"

    spacing: 6

    NimboBarIslandDeviceStatusIconsModel {
        id: rules
        keyboardConnected: row.keyboardConnected
        batteryLevel: row.batteryLevel
        voiceRecording: row.voiceRecording
        voiceListening: row.voiceListening
        leverIsAuto: row.leverIsAuto
        leverKnown: row.leverKnown
        accentCyan: row.accentCyan
        orange: QivletSystemColors.orange
        neutral: row.neutralTint
    }

    Repeater {
        model: rules.icons

        Item {
            objectName: "deviceStatusIcon_" + index
            readonly property string systemName: modelData.systemName
            readonly property color tint: modelData.tint
            width: 22
            height: 22
            Accessible.role: Accessible.Indicator
            Accessible.name: modelData.accessibilityLabel

            QivletSymbol {
                anchors.centerIn: parent
                name: modelData.systemName
                size: row.iconFont.pixelSize
                font.weight: row.iconFont.weight
                color: modelData.tint
            }
        }
    }
}
