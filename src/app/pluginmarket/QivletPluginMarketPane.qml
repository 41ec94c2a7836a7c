import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The plug-in market in the settings window's detail area: the back button, then
// either a product page or the section header over the section. The section
// belongs to the caller: the pane asks for a change with sectionSelected and
// follows `section`. closeAction leaves the pane. All state lives in the model.
//
// The content places: the library and the store sections, and the pages of an
// installed plug-in and of a catalogue item, each over the pane's model.
Rectangle {
    id: pane

    // "mine" or "store".
    property string section: "mine"
    signal sectionSelected(string section)
    // Asked to stop showing the pane.
    property var closeAction: null
    readonly property alias model: market

    property Component librarySection: Component {
        QivletPluginMarketLibrarySection { market: pane.model; host: pane }
    }
    property Component storeSection: Component {
        QivletPluginMarketStoreSection { market: pane.model }
    }
    property Component installedPage: Component {
        QivletPluginMarketInstalledPage { market: pane.model }
    }
    property Component shelfPage: Component {
        QivletPluginMarketShelfPage { market: pane.model }
    }

    // The modal panels; a chosen archive or folder is previewed for approval.
    function choosePluginFile() { filePanel.open() }
    function choosePluginFolder() { folderPanel.open() }

    objectName: "pluginMarketPane"
    color: QivletPluginMarketTheme.canvas

    QivletPluginMarketPaneModel {
        id: market
        section: pane.section
        onSectionSelected: section => pane.sectionSelected(section)
        onCloseRequested: if (pane.closeAction) pane.closeAction()
    }
    Component.onCompleted: market.appear()

    readonly property bool showsPage: market.content === "installedPage" || market.content === "shelfPage"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "marketChrome"
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: 18
            Layout.bottomMargin: 10
            spacing: 12

            T.Button {
                objectName: "marketBackButton"
                padding: 2
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: market.handleTopBack()
                contentItem: Row {
                    spacing: 4
                    QivletSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.left"
                        size: 12
                        font.weight: Font.DemiBold
                        color: QivletPluginMarketTheme.secondaryText
                    }
                    Text {
                        objectName: "marketBackTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: market.topBackTitle
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(13, Font.Medium)
                        color: QivletPluginMarketTheme.secondaryText
                    }
                }
            }
            Item { Layout.fillWidth: true }
        }

        ScrollView {
            id: scroll
            objectName: "marketScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            Item {
                width: scroll.availableWidth
                implicitHeight: content.implicitHeight + 32

                ColumnLayout {
                    id: content
                    x: 28
                    width: parent.width - 56
                    spacing: 24

                    Loader {
                        objectName: "marketPageLoader"
                        Layout.fillWidth: true
                        visible: pane.showsPage
                        sourceComponent: market.content === "installedPage" ? pane.installedPage
                                       : market.content === "shelfPage" ? pane.shelfPage : null
                    }

                    RowLayout {
                        objectName: "marketHeader"
                        Layout.fillWidth: true
                        visible: !pane.showsPage
                        spacing: 14

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.rightMargin: 8
                            spacing: 6
                            Text {
                                objectName: "marketTitle"
                                Layout.fillWidth: true
                                text: market.headerTitle
                                textFormat: Text.PlainText
                                font: QivletPluginMarketTheme.storeTitleFont
                                color: QivletPluginMarketTheme.primaryText
                            }
                            Text {
                                objectName: "marketSubtitle"
                                Layout.fillWidth: true
                                text: market.headerSubtitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: QivletPluginMarketTheme.captionFont
                                color: QivletPluginMarketTheme.secondaryText
                            }
                        }

                        T.Button {
                            id: storeButton
                            objectName: "marketStoreButton"
                            visible: market.showsStoreButton
                            hoverEnabled: true
                            leftPadding: 14
                            rightPadding: 14
                            topPadding: 8
                            bottomPadding: 8
                            implicitWidth: implicitContentWidth + leftPadding + rightPadding
                            implicitHeight: implicitContentHeight + topPadding + bottomPadding
                            onClicked: market.openStore()
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: market.storeButtonHelp
                            contentItem: Row {
                                spacing: 6
                                QivletSymbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "shippingbox.fill"
                                    size: 11
                                    font.weight: Font.DemiBold
                                    color: QivletSystemColors.white
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: market.storeButtonTitle
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(12, Font.DemiBold)
                                    color: QivletSystemColors.white
                                }
                            }
                            background: Rectangle {
                                radius: height / 2
                                color: QivletUI.withOpacity(QivletPluginMarketTheme.accent, storeButton.down ? 0.82 : 1)
                            }
                        }
                    }

                    Loader {
                        objectName: "marketSectionLoader"
                        Layout.fillWidth: true
                        visible: !pane.showsPage
                        sourceComponent: market.content === "library" ? pane.librarySection
                                       : market.content === "store" ? pane.storeSection : null
                    }
                }
            }
        }
    }

    FileDialog {
        id: filePanel
        objectName: "marketFilePanel"
        title: market.filePanelTitle
        fileMode: FileDialog.OpenFile
        nameFilters: market.archiveNameFilters
        currentFolder: FileDialogStartFolder.folder
        onAccepted: {
            // Taken first: a new start folder resets the panel's selection.
            const picked = selectedFile
            market.preparePluginInstallFromUrl(picked)
            FileDialogStartFolder.rememberFile(picked)
        }
    }

    FolderDialog {
        id: folderPanel
        objectName: "marketFolderPanel"
        title: market.folderPanelTitle
        currentFolder: FileDialogStartFolder.folder
        onAccepted: {
            // Taken first: a new start folder resets the panel's selection.
            const picked = selectedFolder
            market.preparePluginInstallFromUrl(picked)
            FileDialogStartFolder.rememberFolder(picked)
        }
    }

    // The approval of an install or update; every way of closing it clears the preview.
    QivletStudioAlert {
        id: approval
        objectName: "marketApprovalAlert"
        width: 420
        title: market.pendingInstallTitle
        message: market.pendingInstallMessage
        buttons: [{ text: market.pendingInstallConfirmTitle, role: "destructive" }, { text: "取消", role: "cancel" }]
        onButtonClicked: index => index === 0 ? market.approvePendingInstall() : market.cancelPendingInstall()
    }

    Connections {
        target: market
        function onChanged() {
            if (market.hasPendingInstall && !approval.opened)
                approval.open()
            else if (!market.hasPendingInstall && approval.visible)
                approval.close()
        }
    }
}
