import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A status dot (by its colour name) and the state beside it.
RowLayout {
    id: row

    property string dot
    property string text
    property int dotSize: 10

    Layout.fillWidth: true
    spacing: 8

    Rectangle {
        objectName: "statusDot"
        Layout.preferredWidth: row.dotSize
        Layout.preferredHeight: row.dotSize
        radius: row.dotSize / 2
        color: row.dot === "green" ? QivletSystemColors.green
             : row.dot === "red" ? QivletSystemColors.red
             : row.dot === "orange" ? QivletSystemColors.orange : "transparent"
    }
    Text {
        objectName: "statusText"
        text: row.text
        textFormat: Text.PlainText
        font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
        color: QivletSystemColors.label
    }
}
