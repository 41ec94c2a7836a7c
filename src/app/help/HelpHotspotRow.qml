import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A clickable part of the canvas on the canvas page: its symbol at the top beside
// its title and a line that wraps. Texts are shown as given.
RowLayout {
    id: row

    property string symbol
    property string title
    property string text

    Layout.fillWidth: true
    Layout.topMargin: 2
    Layout.bottomMargin: 2
    spacing: 10

    QivletSymbol {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        Layout.preferredWidth: 22
        name: row.symbol
        size: QivletUI.font.callout.pixelSize
        color: QivletSystemColors.accent
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
            color: QivletSystemColors.label
        }
        Text {
            objectName: "helpRowText"
            Layout.fillWidth: true
            text: row.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.callout
            color: QivletSystemColors.secondaryLabel
        }
    }
}
