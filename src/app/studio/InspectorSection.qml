import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A titled inspector card: the title above a rounded card holding the content.
// The card takes the full width and its content's height, and clips what is wider.
ColumnLayout {
    id: section

    property string title
    property bool isEmbedded: false
    default property alias content: body.data

    spacing: 10

    Text {
        objectName: "inspectorSectionTitle"
        Layout.fillWidth: true
        text: section.title
        textFormat: Text.PlainText
        font: QivletUI.systemFont(section.isEmbedded ? 13 : 14, Font.DemiBold)
        color: section.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    }

    Rectangle {
        objectName: "inspectorSectionCard"
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 24
        radius: 10
        clip: true
        color: section.isEmbedded ? QivletSettingsTheme.controlFill : QivletSystemColors.controlBackground

        ColumnLayout {
            id: body
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 12
        }
    }
}
