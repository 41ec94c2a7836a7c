import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// One mode's card on the help centre's modes page: its number badge, name and, on
// the selected mode, "当前"; then the line and the description. 6 points below.
Item {
    id: block

    // {slot, number, name, badgeColor, line, description, isCurrent}
    property var card: ({})

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth + 28
    implicitHeight: outline.height + 6

    Rectangle {
        id: outline
        width: parent.width
        height: column.implicitHeight + 28
        radius: 10
        color: QivletSystemColors.controlBackground
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.08)

        ColumnLayout {
            id: column
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 6

            RowLayout {
                spacing: 8
                Rectangle {
                    implicitWidth: numberText.implicitWidth + 18
                    implicitHeight: numberText.implicitHeight + 8
                    radius: height / 2
                    color: QivletSystemColors[block.card.badgeColor || "blue"]
                    Text {
                        id: numberText
                        objectName: "modeCardNumber"
                        anchors.centerIn: parent
                        text: block.card.number || ""
                        textFormat: Text.PlainText
                        font: QivletUI.font.headline
                        color: QivletSystemColors.white
                    }
                }
                Text {
                    objectName: "modeCardName"
                    Layout.maximumWidth: column.width - 160
                    text: block.card.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletUI.font.headline
                    color: QivletSystemColors.label
                }
                Rectangle {
                    id: currentBadge
                    objectName: "modeCardCurrent"
                    visible: !!block.card.isCurrent
                    implicitWidth: currentText.implicitWidth + 12
                    implicitHeight: currentText.implicitHeight + 4
                    radius: height / 2
                    color: Qt.rgba(QivletSystemColors.accent.r, QivletSystemColors.accent.g, QivletSystemColors.accent.b, 0.18)
                    Text {
                        id: currentText
                        anchors.centerIn: parent
                        text: "当前"
                        textFormat: Text.PlainText
                        font: QivletUI.font.caption2
                        color: QivletSystemColors.label
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "modeCardLine"
                Layout.fillWidth: true
                text: block.card.line || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.callout
                color: QivletSystemColors.secondaryLabel
            }
            Text {
                objectName: "modeCardDescription"
                Layout.fillWidth: true
                text: block.card.description || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.callout
                color: QivletSystemColors.label
            }
        }
    }
}
