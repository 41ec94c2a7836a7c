import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// A small menu of {text, destructive} items on the card surface; choosing one
// closes it and reports the item's place. A destructive item is drawn in red.
T.Popup {
    id: menu

    property var items: []
    signal chosen(int index)

    padding: 4
    implicitWidth: 120
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 8
        color: QivletSettingsTheme.cardBackground
        border.width: 1
        border.color: QivletSettingsTheme.divider
    }

    contentItem: Column {
        id: column
        Repeater {
            model: menu.items
            delegate: T.ItemDelegate {
                id: item
                required property var modelData
                required property int index
                objectName: "menuItem_" + modelData.text
                width: column.width
                implicitHeight: 24
                hoverEnabled: true
                // Last, since the choice may remove the row that holds the menu.
                onClicked: {
                    menu.close()
                    menu.chosen(index)
                }

                background: Rectangle {
                    radius: 4
                    color: item.hovered ? QivletSettingsTheme.accentBlue : "transparent"
                }
                contentItem: Text {
                    leftPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    text: item.modelData.text
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(13)
                    color: item.hovered ? "white"
                           : item.modelData.destructive ? QivletSettingsTheme.dangerText : QivletSettingsTheme.primaryText
                }
            }
        }
    }
}
