import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A row with a title and a compact pop-up menu showing the current choice. The menu's
// items (MenuItem { text; onTriggered }) are the caller's, declared inside the row or
// made by an Instantiator that hands them to insertItem and removeItem; the row never
// changes selectionTitle itself.
Item {
    id: row

    property string title
    property string selectionTitle
    default property alias menuContent: menu.contentData

    function insertItem(index, item) { menu.insertItem(index, item) }
    function removeItem(item) { menu.removeItem(item) }

    Layout.fillWidth: true
    implicitWidth: layout.implicitWidth + 36
    implicitHeight: layout.implicitHeight + 28

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        Text {
            objectName: "rowTitle"
            Layout.fillWidth: true
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: implicitWidth
            text: row.title
            textFormat: Text.PlainText
            font: QivletSettingsTheme.rowTitleFont
            color: QivletSettingsTheme.primaryText
            elide: Text.ElideRight
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            Layout.preferredWidth: 8
        }

        T.Button {
            id: button
            objectName: "menuButton"
            leftPadding: 10
            rightPadding: 10
            topPadding: 5
            bottomPadding: 5
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: menu.popup(button, 0, button.height + 2)

            contentItem: Row {
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.selectionTitle
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(13, Font.Medium)
                    color: QivletSettingsTheme.secondaryText
                }
                QivletSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.up.chevron.down"
                    size: 9
                    color: QivletSettingsTheme.tertiaryText
                }
            }
            background: Rectangle {
                radius: 6
                color: QivletSettingsTheme.controlFill
            }
            QivletFocusRing { controlRadius: 6 }
        }
    }

    Menu {
        id: menu
    }
}
