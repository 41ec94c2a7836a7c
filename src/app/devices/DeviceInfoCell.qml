import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// One cell of the device information rows: the title in caption size over the value,
// both centred and shown as given; the cell takes the width it is offered.
ColumnLayout {
    id: cell

    property string title
    property string value

    spacing: 4

    Text {
        objectName: "cellTitle"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: cell.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QivletUI.font.caption
        color: QivletSystemColors.secondaryLabel
    }
    Text {
        objectName: "cellValue"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: cell.value
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QivletUI.font.body
        color: QivletSystemColors.label
    }
}
