import QtQuick
import QivletConfigUI

// The settings window's two columns: the sidebar, 220 wide on the sidebar background,
// and the detail taking the rest on the content background, over the window background.
Rectangle {
    id: chrome

    property Component sidebar
    property Component detail

    color: QivletSettingsTheme.windowBackground

    Rectangle {
        id: sidebarColumn
        objectName: "sidebarColumn"
        width: 220
        height: parent.height
        color: QivletSettingsTheme.sidebarBackground
        Loader {
            anchors.fill: parent
            sourceComponent: chrome.sidebar
        }
    }

    Rectangle {
        objectName: "detailColumn"
        x: sidebarColumn.width
        width: parent.width - sidebarColumn.width
        height: parent.height
        color: QivletSettingsTheme.contentBackground
        Loader {
            anchors.fill: parent
            sourceComponent: chrome.detail
        }
    }
}
