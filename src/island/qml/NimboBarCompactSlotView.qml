import QtQuick
import QtQuick.Layouts
import QivletConfigUI
import NimboBar

// One slot of the resting capsule as its side's model settled it. A hidden slot
// is not visible, so its row adds no spacing for it. Given less than its width, a
// slot that elides cuts its texts at their ends.
Item {
    id: slotView

    property nimboBarCompactSlotContent slotContent

    readonly property font textFont: slotContent.font === "digits" ? QivletUI.monospacedFont(11, Font.Bold)
                                   : slotContent.font === "compact" ? NimboBarDesignTokens.typography.compact
                                   : QivletUI.systemFont(11, Font.Bold)

    visible: slotContent.kind !== "hidden"
    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight

    RowLayout {
        id: body
        anchors.fill: parent
        spacing: slotView.slotContent.kind === "battery" ? 3 : slotView.slotContent.kind === "squares" ? 2 : 0

        QivletSymbol {
            objectName: "slotSymbol"
            visible: slotView.slotContent.kind === "battery"
            name: slotView.slotContent.symbol
            size: 10
            color: slotView.slotContent.color
        }
        Text {
            objectName: "slotText"
            visible: slotView.slotContent.kind === "text" || slotView.slotContent.kind === "battery"
                     || slotView.slotContent.kind === "statusLine"
            Layout.fillWidth: slotView.slotContent.elides
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: slotView.slotContent.text
            textFormat: Text.PlainText
            font: slotView.textFont
            color: slotView.slotContent.color
            elide: slotView.slotContent.elides ? Text.ElideRight : Text.ElideNone
            maximumLineCount: 1
        }
        Text {
            objectName: "slotSecondaryText"
            visible: slotView.slotContent.kind === "statusLine"
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: slotView.slotContent.secondaryText
            textFormat: Text.PlainText
            font: QivletUI.withWeight(NimboBarDesignTokens.typography.compact, Font.Medium)
            color: slotView.slotContent.secondaryColor
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Repeater {
            model: slotView.slotContent.kind === "squares" ? 3 : 0
            Rectangle {
                implicitWidth: 7
                implicitHeight: 7
                radius: 1.5
                color: slotView.slotContent.color
            }
        }
    }
}
