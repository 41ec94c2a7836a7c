import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// One card of the my-device page's card layout: its title over its content, inset
// 14 on the card surface.
Rectangle {
    id: card

    property string title
    default property alias content: column.data

    implicitWidth: column.implicitWidth + 28
    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: QivletSettingsTheme.cardBackground
    border.width: 1
    border.color: QivletSettingsTheme.divider

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        Text {
            objectName: "cardTitle"
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            font: QivletUI.systemFont(13, Font.DemiBold)
            color: QivletSettingsTheme.primaryText
        }
    }
}
