import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A live value of a help page's status box: the label at the left edge, the value
// in monospaced type at the right. Texts are shown as given.
RowLayout {
    id: row

    property string label
    property string value

    Layout.fillWidth: true

    Text {
        text: row.label
        textFormat: Text.PlainText
        font: QivletUI.font.callout
        color: QivletSystemColors.secondaryLabel
    }
    Item { Layout.fillWidth: true }
    Text {
        objectName: "helpStateValue"
        text: row.value
        textFormat: Text.PlainText
        font: QivletUI.monospacedFont(QivletUI.font.callout.pixelSize)
        color: QivletSystemColors.label
    }
}
