import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A rounded card of rows with an optional section title above it. The card adds no
// insets: its rows bring their own. Leave sectionTitle undefined for no title line.
ColumnLayout {
    id: card

    property var sectionTitle: undefined
    default property alias content: body.data

    readonly property bool hasSectionTitle: sectionTitle !== undefined && sectionTitle !== null
    spacing: 10

    Text {
        objectName: "cardSectionTitle"
        visible: card.hasSectionTitle
        Layout.leftMargin: 4
        Layout.fillWidth: true
        text: card.hasSectionTitle ? card.sectionTitle : ""
        textFormat: Text.PlainText
        font: QivletSettingsTheme.sectionTitleFont
        color: QivletSettingsTheme.secondaryText
    }

    Rectangle {
        objectName: "cardBody"
        Layout.fillWidth: true
        implicitWidth: body.implicitWidth
        implicitHeight: body.implicitHeight
        radius: 14
        color: QivletSettingsTheme.cardBackground

        ColumnLayout {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
        }
    }
}
