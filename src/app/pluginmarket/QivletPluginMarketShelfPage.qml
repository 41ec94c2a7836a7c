import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The product page of a catalogue item. Its download and install buttons are
// placeholders: always disabled, their help says what is coming.
ColumnLayout {
    id: page

    property QivletPluginMarketPaneModel market
    readonly property var item: market?.shownShelfItem ?? ({})

    spacing: 20

    QivletPluginMarketProductHero {
        Layout.fillWidth: true
        systemImage: page.item.systemImage ?? ""
        title: page.item.name ?? ""
        meta: page.item.pageMeta ?? ""
        badge: QivletPluginMarketStatusPill {
            title: page.item.statusTitle ?? ""
            tint: page.item.statusTint ?? "secondary"
        }

        DeviceButton {
            objectName: "shelfDownloadButton"
            text: "下载"
            actionEnabled: false
            help: "即将开放：从开源仓库下载插件包"
        }
        DeviceButton {
            objectName: "shelfInstallButton"
            kind: "prominent"
            text: "安装到本机"
            tint: QivletPluginMarketTheme.accent
            actionEnabled: false
            help: page.market ? page.market.shelfInstallHelp : ""
        }
        Text {
            text: "即将开放"
            textFormat: Text.PlainText
            font: QivletPluginMarketTheme.captionFont
            color: QivletPluginMarketTheme.tertiaryText
        }
        Item { Layout.fillWidth: true }
    }

    QivletPluginMarketTile {
        objectName: "shelfDetails"
        Layout.fillWidth: true
        spacing: 12

        Text {
            objectName: "shelfSummary"
            Layout.fillWidth: true
            text: page.item.summary ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(13)
            color: QivletPluginMarketTheme.secondaryText
        }
        Text {
            text: "源码"
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.DemiBold)
            color: QivletPluginMarketTheme.secondaryText
        }
        QivletPluginMarketSelectableText {
            objectName: "shelfRepoPath"
            Layout.fillWidth: true
            text: page.item.repoPath ?? ""
            font: QivletPluginMarketTheme.metaFont
        }
        Text {
            text: "权限"
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.DemiBold)
            color: QivletPluginMarketTheme.secondaryText
        }
        FlowPermissionChips {
            Layout.fillWidth: true
            permissions: page.item.permissions ?? []
        }
    }
}
