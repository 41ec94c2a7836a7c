import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QivletConfigUI

// The list of a key binding menu ({text, value} entries): the current entry carries a
// check mark; choosing one closes the list and reports the entry's place. The rows
// are made only while the list is open.
T.Popup {
    id: popup

    property var options: []
    property int currentIndex: -1
    // A divider under the first entry.
    property bool dividerAfterFirst: false
    property bool isEmbedded: false

    signal chosen(int index)

    padding: 4
    implicitWidth: 200
    implicitHeight: Math.min(list.contentHeight, 320) + topPadding + bottomPadding
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 8
        color: popup.isEmbedded ? QivletSettingsTheme.cardBackground : QivletSystemColors.windowBackground
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSystemColors.label, 0.14)
    }

    contentItem: ListView {
        id: list
        objectName: "menuList"
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: popup.visible ? popup.options : []
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        delegate: T.ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "menuEntry_" + modelData.text
            width: ListView.view.width
            implicitHeight: 24 + (popup.dividerAfterFirst && index === 0 ? 9 : 0)
            hoverEnabled: true
            onClicked: {
                // Closing empties the list, which takes this row and its names with it:
                // the menu and the place are held before.
                const menu = popup
                const chosenIndex = index
                menu.close()
                menu.chosen(chosenIndex)
            }

            background: Rectangle {
                height: 24
                radius: 4
                color: row.hovered ? (popup.isEmbedded ? QivletSettingsTheme.accentBlue : QivletSystemColors.accent) : "transparent"
            }
            contentItem: Item {
                QivletSymbol {
                    x: 4
                    y: 12 - height / 2
                    visible: row.index === popup.currentIndex
                    name: "checkmark"
                    size: 11
                    color: row.hovered ? "white" : (popup.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label)
                }
                Text {
                    x: 22
                    y: 12 - height / 2
                    width: parent.width - 26
                    text: row.modelData.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletUI.font.callout
                    color: row.hovered ? "white" : (popup.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label)
                }
                Rectangle {
                    visible: popup.dividerAfterFirst && row.index === 0
                    y: 28
                    width: parent.width
                    height: 1
                    color: QivletSystemColors.separator
                }
            }
        }
    }
}
