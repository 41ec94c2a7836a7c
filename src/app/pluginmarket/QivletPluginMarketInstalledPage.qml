import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The page of one installed plug-in: the hero with its actions, then the facts.
// While an operation runs every operation button is disabled; the indicator shows
// only on the page of the plug-in it works on.
ColumnLayout {
    id: page

    property QivletPluginMarketPaneModel market
    readonly property var plugin: market?.shownInstalled ?? ({})

    spacing: 20

    QivletPluginMarketProductHero {
        Layout.fillWidth: true
        systemImage: "puzzlepiece.extension"
        title: page.plugin.name ?? ""
        meta: page.plugin.pageMeta ?? ""
        badge: QivletPluginMarketStatusPill {
            title: page.plugin.statusTitle ?? ""
            tint: page.plugin.statusTint ?? "secondary"
        }

        DeviceButton {
            objectName: "installedRevealButton"
            kind: "prominent"
            symbol: "folder"
            text: QivletWording.text("pluginRevealFolder")
            tint: QivletPluginMarketTheme.accent
            onClicked: page.market?.revealPluginFolder(page.plugin.id)
        }
        DeviceButton {
            objectName: "installedToggleButton"
            text: page.market?.installedToggleTitle ?? ""
            actionEnabled: !(page.market?.busy ?? true)
            onClicked: page.market?.setPluginEnabled(!page.plugin.enabled, page.plugin.id)
        }
        DeviceButton {
            objectName: "installedReloadButton"
            visible: page.plugin.enabled === true
            text: "重新加载"
            actionEnabled: !(page.market?.busy ?? true)
            onClicked: page.market?.reloadPlugin(page.plugin.id)
        }
        DeviceButton {
            objectName: "installedTrashButton"
            text: "移到废纸篓"
            destructive: true
            actionEnabled: !(page.market?.busy ?? true)
            onClicked: page.market?.uninstallPlugin(page.plugin.id)
        }
        BusyIndicator {
            objectName: "installedProgress"
            visible: page.market?.installedPageBusy ?? false
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        Text {
            objectName: "installedBusyText"
            visible: page.market?.installedPageBusy ?? false
            text: page.market?.busyText ?? ""
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12)
            color: QivletPluginMarketTheme.secondaryText
        }
        Item { Layout.fillWidth: true }
    }

    QivletPluginMarketTile {
        objectName: "installedFacts"
        Layout.fillWidth: true
        spacing: 12

        Text {
            text: "安装路径"
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.DemiBold)
            color: QivletPluginMarketTheme.secondaryText
        }
        QivletPluginMarketSelectableText {
            objectName: "installedPath"
            Layout.fillWidth: true
            text: page.plugin.directoryPath ?? ""
            font: QivletPluginMarketTheme.metaFont
        }
        Text {
            objectName: "installedPermissionsCaption"
            visible: chips.permissions.length > 0
            text: "权限"
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.DemiBold)
            color: QivletPluginMarketTheme.secondaryText
        }
        FlowPermissionChips {
            id: chips
            Layout.fillWidth: true
            visible: permissions.length > 0
            permissions: page.plugin.permissions ?? []
        }
        Text {
            objectName: "installedMethodsCaption"
            visible: methods.text.length > 0
            text: "已注册方法"
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.DemiBold)
            color: QivletPluginMarketTheme.secondaryText
        }
        QivletPluginMarketSelectableText {
            id: methods
            objectName: "installedMethods"
            Layout.fillWidth: true
            visible: text.length > 0
            text: page.market?.installedMethodsText ?? ""
            font: QivletUI.monospacedFont(11)
        }
        QivletPluginMarketSelectableText {
            objectName: "installedHint"
            Layout.fillWidth: true
            visible: text.length > 0
            text: page.market?.installedPageHint ?? ""
            color: QivletPluginMarketTheme.secondaryText
        }
        QivletPluginMarketSelectableText {
            objectName: "installedError"
            Layout.fillWidth: true
            visible: text.length > 0
            text: page.market?.installedPageError ?? ""
            color: QivletSystemColors.red
        }
    }
}
