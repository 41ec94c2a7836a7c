import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The title-and-explanation block at the top of a permission or try-input step;
// the explanation wraps and is never cut.
ColumnLayout {
    id: header

    property string title
    property string detail

    spacing: 10

    Text {
        Layout.fillWidth: true
        text: header.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.systemFont(30, Font.DemiBold)
        color: QivletSystemColors.label
    }
    Text {
        Layout.fillWidth: true
        text: header.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.systemFont(15)
        color: QivletSystemColors.secondaryLabel
    }
}
