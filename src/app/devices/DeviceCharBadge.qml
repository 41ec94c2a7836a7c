import QtQuick
import QivletConfig
import QivletConfigUI

// A characteristic's badge: its short name in small monospaced type on a pale green
// ground when ready, grey and in the secondary colour when not.
Rectangle {
    id: badge

    property string name
    property bool ready: false

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 4
    color: ready ? QivletUI.withOpacity(QivletSystemColors.green, 0.15) : QivletUI.withOpacity(QivletSystemColors.gray, 0.10)
    baselineOffset: label.y + label.baselineOffset

    Text {
        id: label
        objectName: "charName"
        x: 6
        y: 2
        text: badge.name
        textFormat: Text.PlainText
        font: QivletUI.monospacedFont(10)
        color: badge.ready ? QivletSystemColors.green : QivletSystemColors.secondaryLabel
    }
}
