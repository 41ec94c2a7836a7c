import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A colour chip with its label and an explanation. A faint dark outline keeps a white
// chip visible. Texts are shown as given.
RowLayout {
    id: block

    property color color
    property string label
    property string detail

    Layout.fillWidth: true
    spacing: 12

    Rectangle {
        objectName: "helpSwatchChip"
        implicitWidth: 22
        implicitHeight: 22
        radius: 6
        color: block.color
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.12)
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: block.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
            color: QivletSystemColors.label
        }
        Text {
            Layout.fillWidth: true
            text: block.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.caption
            color: QivletSystemColors.secondaryLabel
        }
    }
}
