import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A tinted call-out of a help page, as wide as the page: the symbol in the tint and
// the text, which wraps onto as many lines as it needs. Texts are shown as given.
Item {
    id: block

    property string icon
    property color tint: QivletSystemColors.accent
    property string text

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth + 24
    implicitHeight: card.height + 12

    Rectangle {
        id: card
        objectName: "helpNoteCard"
        y: 6
        width: parent.width
        height: row.implicitHeight + 24
        radius: 10
        color: Qt.rgba(block.tint.r, block.tint.g, block.tint.b, 0.08)
        border.width: 1
        border.color: Qt.rgba(block.tint.r, block.tint.g, block.tint.b, 0.25)

        RowLayout {
            id: row
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10

            QivletSymbol {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                name: block.icon
                size: QivletUI.font.callout.pixelSize
                color: block.tint
            }
            Text {
                objectName: "helpNoteText"
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                text: block.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.callout
                color: QivletSystemColors.label
            }
        }
    }
}
