import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The heading of a help page: the symbol and the title, the subtitle under them when
// one is given; 12 points below. Texts are shown as given.
Item {
    id: block

    property string icon
    property string title
    // None when empty.
    property string subtitle

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 12

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 4

        RowLayout {
            spacing: 10
            QivletSymbol {
                objectName: "helpTitleIcon"
                name: block.icon
                size: QivletUI.font.title2.pixelSize
                color: QivletSystemColors.accent
            }
            Text {
                objectName: "helpTitleText"
                Layout.fillWidth: true
                text: block.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.withWeight(QivletUI.font.title2, Font.DemiBold)
                color: QivletSystemColors.label
            }
        }
        Text {
            objectName: "helpSubtitle"
            Layout.fillWidth: true
            visible: block.subtitle.length > 0
            text: block.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.callout
            color: QivletSystemColors.secondaryLabel
        }
    }
}
