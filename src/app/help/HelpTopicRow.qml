import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// One topic of the help centre's sidebar: its symbol and title; the topic shown is
// tinted with the accent colour.
T.AbstractButton {
    id: row

    // {title, symbol}
    property var entry: ({})
    property bool selected: false

    readonly property color labelColor: selected ? QivletSystemColors.accent : QivletSystemColors.label

    Layout.fillWidth: true
    text: entry.title || ""
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 10
        QivletSymbol {
            Layout.preferredWidth: 18
            name: row.entry.symbol || ""
            size: 13
            font.weight: Font.Medium
            color: row.labelColor
        }
        Text {
            Layout.fillWidth: true
            text: row.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.font.callout
            color: row.labelColor
        }
    }

    background: Rectangle {
        radius: 7
        color: row.selected ? Qt.rgba(QivletSystemColors.accent.r, QivletSystemColors.accent.g, QivletSystemColors.accent.b, 0.16)
                            : "transparent"
    }
}
