import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The sidebar's content: the brand header, one row per settings tab, and at the
// bottom the "我的设备" section with the device card, then the user card.
// Clicking a row emits tabClicked(tab); the caller owns the selection.
Item {
    id: sidebar

    // [{tab, title, symbol}] in tab order.
    property var tabs: []
    property string selection
    property KeyboardLinkStatus link: null
    property CloudAccountSummary account: null
    property string keyboardHolder: ""
    property var userTapAction: null
    property var deviceTapAction: null
    signal tabClicked(string tab)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        QivletSettingsBrandHeader {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 20
            Layout.bottomMargin: 20
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            spacing: 4

            Repeater {
                model: sidebar.tabs
                delegate: SidebarRow {
                    required property var modelData
                    Layout.fillWidth: true
                    tab: modelData.tab
                    title: modelData.title
                    symbol: modelData.symbol
                    selected: modelData.tab === sidebar.selection
                    onClicked: sidebar.tabClicked(tab)
                }
            }
        }

        Item { Layout.fillHeight: true }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 10
            spacing: 8

            Text {
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                text: qsTr("我的设备")
                font: QivletUI.systemFont(11, Font.DemiBold)
                color: QivletSettingsTheme.tertiaryText
            }
            QivletSettingsSidebarDeviceCard {
                objectName: "deviceCard"
                Layout.fillWidth: true
                link: sidebar.link
                keyboardHolder: sidebar.keyboardHolder
                tapAction: sidebar.deviceTapAction
            }
        }

        QivletSettingsSidebarUserCard {
            objectName: "userCard"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 16
            account: sidebar.account
            tapAction: sidebar.userTapAction
        }
    }

    component SidebarRow: T.AbstractButton {
        id: row

        property string tab
        property string title
        property string symbol
        property bool selected

        objectName: "tabRow_" + tab
        leftPadding: 12
        rightPadding: 12
        topPadding: 9
        bottomPadding: 9
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding

        contentItem: RowLayout {
            spacing: 10
            Item {
                implicitWidth: 18
                implicitHeight: glyph.implicitHeight
                QivletSymbol {
                    id: glyph
                    anchors.centerIn: parent
                    name: row.symbol
                    size: 14
                    color: row.selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.secondaryText
                }
            }
            Text {
                text: row.title
                textFormat: Text.PlainText
                font: QivletSettingsTheme.sidebarItemFont
                color: row.selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.secondaryText
            }
            Item { Layout.fillWidth: true }
        }
        background: Rectangle {
            radius: 10
            color: row.selected ? QivletSettingsTheme.sidebarSelection : "transparent"
        }
    }
}
