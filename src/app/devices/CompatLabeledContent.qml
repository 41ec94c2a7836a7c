import QtQuick
import QivletConfig
import QivletConfigUI

// The label-and-value row of the device form: the title at the leading side in the
// secondary colour, the content (one item, built by the caller) pushed to the
// trailing side, the two aligned on their first text baseline, with at least 16
// between them. When both do not fit, each keeps at least half of the row. The row
// sets no font of its own for the content. Laid out from its own width only, so it
// sits in any layout without feeding back into it.
Item {
    id: row

    property string title
    default property alias content: slot.data
    readonly property Item contentItem: slot.children.length > 0 ? slot.children[0] : null

    readonly property real gap: 16
    readonly property real contentNatural: contentItem ? contentItem.implicitWidth : 0
    readonly property real available: Math.max(0, width - gap)
    readonly property real titleWidth: Math.min(titleText.implicitWidth,
                                                Math.max(available / 2, available - contentNatural))
    readonly property real contentWidth: Math.min(contentNatural, available - titleWidth)
    readonly property real titleBaseline: titleText.baselineOffset
    readonly property real contentBaseline: contentItem ? contentItem.y + contentItem.baselineOffset : 0

    implicitWidth: titleText.implicitWidth + gap + contentNatural
    implicitHeight: Math.max(titleText.y + titleText.height, slot.y + slot.height)
    baselineOffset: titleText.y + titleBaseline

    Text {
        id: titleText
        objectName: "labeledTitle"
        x: 0
        y: Math.max(0, row.contentBaseline - row.titleBaseline)
        width: row.titleWidth
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.body
        color: QivletSystemColors.secondaryLabel
    }
    Item {
        id: slot
        objectName: "labeledContent"
        x: row.width - width
        y: Math.max(0, row.titleBaseline - row.contentBaseline)
        width: row.contentWidth
        height: row.contentItem ? row.contentItem.height : 0
    }
    Binding {
        target: row.contentItem
        when: row.contentItem !== null
        property: "width"
        value: slot.width
    }
}
