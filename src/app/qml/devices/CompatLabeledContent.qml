import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The label-and-value row of the device form: the title at the leading side in the
// secondary colour, the content (one item, built by the caller) pushed to the
// trailing side, the two aligned on the content's first text baseline. Between them
// a flexible gap that never gets shorter than 16. The row sets no font of its own
// for the content.
RowLayout {
    id: row

    property string title
    default property alias content: slot.data
    readonly property Item contentItem: slot.children.length > 0 ? slot.children[0] : null

    spacing: 8

    Text {
        id: titleText
        objectName: "labeledTitle"
        Layout.alignment: Qt.AlignBaseline
        // A long title and a long content share the row.
        Layout.maximumWidth: Math.max(0, (row.width - 16 - 2 * row.spacing) / 2)
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.body
        color: QivletSystemColors.secondaryLabel
    }
    Item {
        objectName: "labeledGap"
        Layout.fillWidth: true
        Layout.minimumWidth: 16
    }
    Item {
        id: slot
        objectName: "labeledContent"
        Layout.alignment: Qt.AlignBaseline
        Layout.maximumWidth: Math.max(0, row.width - titleText.width - 16 - 2 * row.spacing)
        implicitWidth: row.contentItem ? row.contentItem.implicitWidth : 0
        implicitHeight: row.contentItem ? row.contentItem.implicitHeight : 0
        baselineOffset: row.contentItem ? row.contentItem.y + row.contentItem.baselineOffset : 0
    }
    Binding {
        target: row.contentItem
        when: row.contentItem !== null
        property: "width"
        value: slot.width
    }
}
