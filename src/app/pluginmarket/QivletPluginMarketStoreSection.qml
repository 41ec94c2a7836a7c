import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The store: the featured card, the grid of the other catalogue items and the
// contribute card. A card or tile opens its product page; nothing here installs.
ColumnLayout {
    id: store

    property QivletPluginMarketPaneModel market
    readonly property var featured: market?.featuredItem ?? ({})

    spacing: 24

    T.Button {
        id: featuredCard
        objectName: "storeFeaturedCard"
        Layout.fillWidth: true
        visible: store.featured.id !== undefined
        padding: 0
        implicitWidth: 200
        implicitHeight: implicitContentHeight
        onClicked: store.market?.selectShelfItem(store.featured.id)

        contentItem: Item {
            implicitHeight: featuredRow.implicitHeight + 44
            opacity: featuredCard.down ? 0.9 : 1

            // The card: a rounded rectangle with a diagonal gradient, top leading to
            // bottom trailing.
            Shape {
                id: card
                anchors.fill: parent
                readonly property real r: 22
                ShapePath {
                    strokeWidth: -1
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0
                        x2: card.width; y2: card.height
                        GradientStop { position: 0; color: Qt.rgba(0.10, 0.42, 0.78, 1) }
                        GradientStop { position: 1; color: Qt.rgba(0.05, 0.22, 0.48, 1) }
                    }
                    startX: card.r; startY: 0
                    PathLine { x: card.width - card.r; y: 0 }
                    PathArc { x: card.width; y: card.r; radiusX: card.r; radiusY: card.r }
                    PathLine { x: card.width; y: card.height - card.r }
                    PathArc { x: card.width - card.r; y: card.height; radiusX: card.r; radiusY: card.r }
                    PathLine { x: card.r; y: card.height }
                    PathArc { x: 0; y: card.height - card.r; radiusX: card.r; radiusY: card.r }
                    PathLine { x: 0; y: card.r }
                    PathArc { x: card.r; y: 0; radiusX: card.r; radiusY: card.r }
                }
            }
            RowLayout {
                id: featuredRow
                x: 22
                y: 22
                width: parent.width - 44
                spacing: 20

                QivletPluginMarketIconTile {
                    systemImage: store.featured.systemImage ?? ""
                    size: 72
                    corner: 18
                    tint: QivletSystemColors.white
                    fill: QivletUI.withOpacity(QivletSystemColors.white, 0.18)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: "精选"
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(11, Font.DemiBold)
                        color: QivletUI.withOpacity(QivletSystemColors.white, 0.72)
                    }
                    Text {
                        objectName: "storeFeaturedName"
                        Layout.fillWidth: true
                        text: store.featured.name ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: QivletUI.systemFont(22, Font.Bold)
                        color: QivletSystemColors.white
                    }
                    Text {
                        Layout.fillWidth: true
                        text: store.featured.summary ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: QivletPluginMarketTheme.captionFont
                        color: QivletUI.withOpacity(QivletSystemColors.white, 0.78)
                    }
                    Rectangle {
                        Layout.topMargin: 4
                        implicitWidth: viewLabel.implicitWidth + 28
                        implicitHeight: viewLabel.implicitHeight + 12
                        radius: height / 2
                        color: QivletUI.withOpacity(QivletSystemColors.white, 0.22)
                        Text {
                            id: viewLabel
                            anchors.centerIn: parent
                            text: "查看"
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(12, Font.DemiBold)
                            color: QivletSystemColors.white
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        objectName: "shelfGrid"
        Layout.fillWidth: true
        spacing: 12

        Text {
            text: "全部插件"
            textFormat: Text.PlainText
            font: QivletPluginMarketTheme.sectionTitleFont
            color: QivletPluginMarketTheme.primaryText
        }
        GridLayout {
            id: grid
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 12
            readonly property real cellWidth: Math.max(10, (store.width - columnSpacing) / 2)

            Repeater {
                model: store.market?.shelfItems ?? []
                delegate: T.Button {
                    id: cell
                    required property var modelData
                    objectName: "shelfTile_" + modelData.id
                    Layout.preferredWidth: grid.cellWidth
                    Layout.alignment: Qt.AlignTop
                    padding: 0
                    implicitWidth: grid.cellWidth
                    implicitHeight: implicitContentHeight
                    onClicked: store.market?.selectShelfItem(modelData.id)

                    contentItem: QivletPluginMarketTile {
                        opacity: cell.down ? 0.85 : 1
                        spacing: 10
                        RowLayout {
                            Layout.fillWidth: true
                            QivletPluginMarketIconTile {
                                Layout.alignment: Qt.AlignTop
                                systemImage: cell.modelData.systemImage
                            }
                            Item { Layout.fillWidth: true }
                            QivletPluginMarketStatusPill {
                                Layout.alignment: Qt.AlignTop
                                title: cell.modelData.statusTitle
                                tint: cell.modelData.statusTint
                            }
                        }
                        Text {
                            objectName: "shelfTileName"
                            Layout.fillWidth: true
                            text: cell.modelData.name
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: QivletPluginMarketTheme.tileTitleFont
                            color: QivletPluginMarketTheme.primaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: cell.modelData.summary
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: QivletPluginMarketTheme.captionFont
                            color: QivletPluginMarketTheme.secondaryText
                        }
                    }
                }
            }
        }
    }

    QivletPluginMarketTile {
        objectName: "contributeFooter"
        Layout.fillWidth: true
        opacity: 0.92
        spacing: 10

        Text {
            text: "开发与贡献"
            textFormat: Text.PlainText
            font: QivletUI.systemFont(13, Font.DemiBold)
            color: QivletPluginMarketTheme.secondaryText
        }
        Text {
            Layout.fillWidth: true
            text: "鼓励自行开发插件并开源回馈社区。本地可用 TypeScript SDK 示例起步。"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletPluginMarketTheme.captionFont
            color: QivletPluginMarketTheme.tertiaryText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            DeviceButton {
                objectName: "storeSDKExamplesButton"
                symbol: "folder"
                text: "查看 SDK 示例"
                onClicked: store.market?.revealSDKExamples()
            }
            DeviceButton {
                objectName: "storeUploadButton"
                text: "上传到社区"
                actionEnabled: false
                help: "即将开放：提交开源插件到社区货架"
            }
            Item { Layout.fillWidth: true }
        }
    }
}
