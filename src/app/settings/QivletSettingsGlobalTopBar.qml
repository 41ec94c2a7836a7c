import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI

// The bar across the top of the detail area with the window's global entries at its
// trailing edge: "插件市场", drawn selected while the market shows. Without an action
// the entry is dimmed and not a button.
Rectangle {
    id: bar

    property var pluginMarketAction: null
    property bool pluginMarketShown: false

    implicitHeight: entries.implicitHeight + 24
    color: QivletSettingsTheme.sidebarBackground

    RowLayout {
        id: entries
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 10

        Item { Layout.fillWidth: true }

        TopBarLabeledButton {
            objectName: "pluginMarketEntry"
            title: "插件市场"
            systemImage: "bag"
            action: bar.pluginMarketAction
            selected: bar.pluginMarketShown
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: QivletSettingsTheme.divider
    }

    component TopBarLabeledButton: Rectangle {
        id: entry

        property string title
        property string systemImage
        property var action: null
        property bool selected: false
        readonly property bool isButton: typeof action === "function"

        implicitWidth: label.implicitWidth + 24
        implicitHeight: label.implicitHeight + 14
        radius: 8
        color: selected ? QivletUI.withOpacity(QivletSystemColors.accent, 0.16) : QivletSettingsTheme.controlFill
        opacity: isButton ? 1 : 0.55

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            QivletSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: entry.systemImage
                size: 14
                color: entry.selected ? QivletSystemColors.accent : QivletSettingsTheme.primaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: entry.title
                textFormat: Text.PlainText
                font: QivletUI.systemFont(12, Font.DemiBold)
                color: QivletSettingsTheme.primaryText
            }
        }

        HoverHandler { id: hover }
        TapHandler {
            enabled: entry.isButton
            onTapped: entry.action()
        }
        ToolTip.visible: hover.hovered
        ToolTip.delay: 600
        ToolTip.text: entry.title
    }
}
