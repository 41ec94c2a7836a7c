import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// One section of the user centre's sidebar: symbol, title and, for the sections that
// lead to an outside page, a small arrow. The selected row is filled; no hover look.
T.AbstractButton {
    id: row

    // {section, title, symbol, showsExternalLinkHint}
    property var entry: ({})
    property bool selected: false

    readonly property color labelColor: selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.secondaryText

    Layout.fillWidth: true
    text: entry.title || ""
    leftPadding: 12
    rightPadding: 12
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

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
            font: QivletSettingsTheme.sidebarItemFont
            color: row.labelColor
        }
        QivletSymbol {
            objectName: "externalLinkHint"
            visible: !!row.entry.showsExternalLinkHint
            name: "arrow.up.right"
            size: 10
            font.weight: Font.DemiBold
            color: QivletSettingsTheme.tertiaryText
        }
    }

    background: Rectangle {
        radius: 8
        color: row.selected ? QivletSettingsTheme.controlFill : "transparent"
    }
}
