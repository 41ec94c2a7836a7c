import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A titled paragraph of a help page; the text wraps onto as many lines as it needs.
// 14 points below. Texts are shown as given.
Item {
    id: block

    property string title
    property string text

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 14

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 6

        Text {
            Layout.fillWidth: true
            text: block.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.headline
            color: QivletSystemColors.label
        }
        Text {
            objectName: "helpSectionText"
            Layout.fillWidth: true
            text: block.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.callout
            color: QivletSystemColors.label
        }
    }
}
