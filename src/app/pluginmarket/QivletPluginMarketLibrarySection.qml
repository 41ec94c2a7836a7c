import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The library of installed plug-ins: the header with its three buttons, the last
// operation's error, the folders that failed to load, the rows or the empty tile,
// then the collapsible install guide. It reads
// and writes only the pane's model.
ColumnLayout {
    id: library

    property QivletPluginMarketPaneModel market
    // What opens the panels: the pane (choosePluginFile(), choosePluginFolder()).
    property Item host

    spacing: 20

    ColumnLayout {
        objectName: "libraryListBlock"
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            objectName: "libraryHeader"
            Layout.fillWidth: true

            Text {
                text: "资料库 · 已安装"
                textFormat: Text.PlainText
                font: QivletPluginMarketTheme.sectionTitleFont
                color: QivletPluginMarketTheme.primaryText
            }
            Item { Layout.fillWidth: true }
            Repeater {
                model: [
                    { name: "libraryInstallFileButton", title: "从文件安装" },
                    { name: "libraryInstallFolderButton", title: "从文件夹安装" },
                    { name: "libraryRefreshButton", title: "刷新" }
                ]
                delegate: DeviceButton {
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    kind: "borderless"
                    text: modelData.title
                    font: QivletUI.systemFont(12, Font.Medium)
                    tint: QivletPluginMarketTheme.accent
                    actionEnabled: !(library.market?.busy ?? true)
                    onClicked: index === 0 ? library.host?.choosePluginFile()
                             : index === 1 ? library.host?.choosePluginFolder()
                             : library.market?.reloadAllPlugins()
                }
            }
        }

        RowLayout {
            objectName: "libraryBusy"
            Layout.fillWidth: true
            visible: (library.market?.busyText ?? "").length > 0
            spacing: 8
            BusyIndicator {
                running: parent.visible
                implicitWidth: 16
                implicitHeight: 16
            }
            Text {
                Layout.fillWidth: true
                text: library.market?.busyText ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(12)
                color: QivletPluginMarketTheme.secondaryText
            }
        }
        QivletPluginMarketSelectableText {
            objectName: "libraryFolderHint"
            Layout.fillWidth: true
            visible: text.length > 0
            text: library.market?.folderHint ?? ""
            color: QivletPluginMarketTheme.secondaryText
        }
        QivletPluginMarketSelectableText {
            objectName: "libraryOperationError"
            Layout.fillWidth: true
            visible: text.length > 0
            text: library.market?.operationError ?? ""
            color: QivletSystemColors.red
        }
        // A folder whose manifest could not be read: its name, its failure and what helps.
        Repeater {
            model: library.market?.unreadableFolders ?? []
            delegate: QivletPluginMarketTile {
                id: unreadable
                required property var modelData
                objectName: "libraryUnreadable_" + modelData.name
                Layout.fillWidth: true
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14
                    QivletPluginMarketIconTile {
                        systemImage: "exclamationmark.triangle"
                        tint: QivletSystemColors.red
                        fill: QivletUI.withOpacity(QivletSystemColors.red, 0.12)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        RowLayout {
                            spacing: 8
                            Text {
                                objectName: "libraryUnreadableName"
                                text: unreadable.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                Layout.maximumWidth: 360
                                font: QivletPluginMarketTheme.tileTitleFont
                                color: QivletPluginMarketTheme.primaryText
                            }
                            QivletPluginMarketStatusPill {
                                title: "加载失败"
                                tint: "red"
                            }
                        }
                        QivletPluginMarketSelectableText {
                            objectName: "libraryDiscoveryError"
                            Layout.fillWidth: true
                            text: unreadable.modelData.error
                            color: QivletSystemColors.red
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    DeviceButton {
                        objectName: "libraryUnreadableRefreshButton"
                        text: "刷新"
                        actionEnabled: !(library.market?.busy ?? true)
                        onClicked: library.market?.reloadAllPlugins()
                    }
                    DeviceButton {
                        objectName: "libraryUnreadableTrashButton"
                        text: "移到废纸篓"
                        destructive: true
                        actionEnabled: !(library.market?.busy ?? true)
                        onClicked: library.market?.trashUnreadableFolder(unreadable.modelData.directory)
                    }
                }
            }
        }

        Repeater {
            model: library.market?.installed ?? []
            delegate: T.Button {
                id: row
                required property var modelData
                objectName: "libraryRow_" + modelData.id
                Layout.fillWidth: true
                padding: 0
                implicitWidth: 200
                implicitHeight: implicitContentHeight
                onClicked: library.market?.selectInstalled(modelData.id)

                contentItem: QivletPluginMarketTile {
                    opacity: row.down ? 0.85 : 1
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 14

                        QivletPluginMarketIconTile { systemImage: "puzzlepiece.extension" }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    objectName: "libraryRowName"
                                    Layout.maximumWidth: row.width - 32 - 56 - 14 - pill.implicitWidth - 8 - 40
                                    text: row.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font: QivletPluginMarketTheme.tileTitleFont
                                    color: QivletPluginMarketTheme.primaryText
                                }
                                QivletPluginMarketStatusPill {
                                    id: pill
                                    title: row.modelData.statusTitle
                                    tint: row.modelData.statusTint
                                }
                                Item { Layout.fillWidth: true }
                            }
                            Text {
                                objectName: "libraryRowMeta"
                                Layout.fillWidth: true
                                text: row.modelData.rowMeta
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: QivletPluginMarketTheme.metaFont
                                color: QivletPluginMarketTheme.tertiaryText
                            }
                            Text {
                                objectName: "libraryRowError"
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: row.modelData.rowError
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                font: QivletPluginMarketTheme.captionFont
                                color: QivletSystemColors.red
                            }
                        }
                        QivletSymbol {
                            name: "chevron.right"
                            size: 12
                            font.weight: Font.DemiBold
                            color: QivletPluginMarketTheme.tertiaryText
                        }
                    }
                }
            }
        }

        QivletPluginMarketTile {
            objectName: "emptyLibraryTile"
            Layout.fillWidth: true
            visible: (library.market?.installed.length ?? 0) === 0
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                QivletPluginMarketIconTile {
                    systemImage: "tray"
                    tint: QivletPluginMarketTheme.tertiaryText
                    fill: QivletUI.withOpacity(QivletPluginMarketTheme.tertiaryText, 0.12)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        text: "尚未安装插件"
                        textFormat: Text.PlainText
                        font: QivletPluginMarketTheme.tileTitleFont
                        color: QivletPluginMarketTheme.primaryText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "点击「从文件安装」选择 .zip 或 .qivletplugin 插件包。"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletPluginMarketTheme.captionFont
                        color: QivletPluginMarketTheme.secondaryText
                    }
                }
            }
            T.Button {
                id: toStore
                objectName: "emptyLibraryStoreButton"
                padding: 0
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                onClicked: library.market?.requestSection("store")
                contentItem: Text {
                    text: "去开源市场看看"
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(13, Font.DemiBold)
                    color: QivletUI.withOpacity(QivletPluginMarketTheme.accent, toStore.down ? 0.7 : 1)
                }
            }
        }
    }

    // The install guide, collapsed for each new pane.
    ColumnLayout {
        objectName: "installGuide"
        Layout.fillWidth: true
        spacing: 10

        T.AbstractButton {
            id: guideToggle
            objectName: "installGuideToggle"
            padding: 0
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            onClicked: if (library.market) library.market.showInstallGuide = !library.market.showInstallGuide
            contentItem: Row {
                spacing: 6
                QivletSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: 10
                    font.weight: Font.DemiBold
                    color: QivletPluginMarketTheme.tertiaryText
                    rotation: library.market?.showInstallGuide ? 90 : 0
                    Behavior on rotation {
                        enabled: library.visible
                        NumberAnimation { duration: 150 }
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "安装教程"
                    textFormat: Text.PlainText
                    font: QivletPluginMarketTheme.captionFont
                    color: QivletPluginMarketTheme.tertiaryText
                }
            }
        }

        Rectangle {
            objectName: "installGuideBody"
            Layout.fillWidth: true
            visible: library.market?.showInstallGuide ?? false
            implicitHeight: steps.implicitHeight
            radius: 12
            color: QivletUI.withOpacity(QivletPluginMarketTheme.tileBackground, 0.7)

            ColumnLayout {
                id: steps
                width: parent.width
                spacing: 0

                Repeater {
                    model: library.market?.installGuide ?? []
                    delegate: ColumnLayout {
                        id: step
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0

                        Rectangle {
                            Layout.fillWidth: true
                            visible: step.index > 0
                            implicitHeight: 1
                            color: QivletPluginMarketTheme.divider
                        }
                        RowLayout {
                            objectName: "guideStep"
                            Layout.fillWidth: true
                            Layout.leftMargin: 14
                            Layout.rightMargin: 14
                            Layout.topMargin: 10
                            Layout.bottomMargin: 10
                            spacing: 12

                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                implicitWidth: 20
                                implicitHeight: 20
                                radius: 10
                                color: QivletUI.withOpacity(QivletPluginMarketTheme.accent, 0.12)
                                Text {
                                    anchors.centerIn: parent
                                    text: String(step.modelData.index)
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(11, Font.Bold)
                                    color: QivletPluginMarketTheme.accent
                                }
                            }
                            ColumnLayout {
                                Layout.alignment: Qt.AlignTop
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    text: step.modelData.title
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(12, Font.DemiBold)
                                    color: QivletPluginMarketTheme.secondaryText
                                }
                                QivletPluginMarketSelectableText {
                                    Layout.fillWidth: true
                                    text: step.modelData.detail
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
