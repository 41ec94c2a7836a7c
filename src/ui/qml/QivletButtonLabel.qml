import QtQuick
import QivletConfigUI

// The label of the button styles: an optional symbol before the text, centred.
Item {
    id: label

    property string text
    property string symbol
    property font font
    property color color

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        QivletSymbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: label.symbol.length > 0
            name: label.symbol
            size: label.font.pixelSize
            color: label.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: label.text.length > 0
            text: label.text
            textFormat: Text.PlainText
            font: label.font
            color: label.color
        }
    }
}
