import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The settings window's my-devices pane: the keyboard's card (with a connect hint
// while it is not connected), or the device page in its card layout in place of
// the list. Whether the page shows is the host's: bind showsDetail and store what
// showsDetailEdited asks; a closeAction gives the list's header "关闭". "返回"
// shows the list.
Rectangle {
    id: pane

    // The keyboard link (QivletBLEManager).
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    property bool showsDetail: false
    property var closeAction: null
    signal showsDetailEdited(bool shows)
    readonly property QivletDeviceManagementPaneModel model: paneModel

    color: QivletSettingsTheme.contentBackground

    QivletDeviceManagementPaneModel {
        id: paneModel
        bleManager: pane.bleManager
        agentLink: pane.agentLink
        showsDetail: pane.showsDetail
        hasClose: typeof pane.closeAction === "function"
        onShowsDetailEdited: shows => pane.showsDetailEdited(shows)
        onCloseRequested: if (typeof pane.closeAction === "function") pane.closeAction()
    }

    Loader {
        objectName: "paneLoader"
        anchors.fill: parent
        sourceComponent: paneModel.showsDetail ? deviceDetail : deviceList
    }

    FeatureCoachTipAnchor {
        objectName: "deviceConnectTip"
        tipId: "tip.device.connect"
        isActive: paneModel.connectTipActive
        alignment: Qt.AlignTop | Qt.AlignRight
        enablePrimaryAction: false
    }

    Component {
        id: deviceList
        ScrollView {
            id: listScroll
            objectName: "deviceList"
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            Item {
                width: listScroll.availableWidth
                implicitHeight: listColumn.implicitHeight + 20 + 28

                ColumnLayout {
                    id: listColumn
                    x: 28
                    y: 20
                    width: parent.width - 56
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 6
                            Text {
                                Layout.fillWidth: true
                                text: paneModel.title
                                textFormat: Text.PlainText
                                font: QivletSettingsTheme.pageTitleFont
                                color: QivletSettingsTheme.primaryText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: paneModel.subtitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: QivletSettingsTheme.rowSubtitleFont
                                color: QivletSettingsTheme.secondaryText
                            }
                        }
                        T.Button {
                            objectName: "closeButton"
                            visible: paneModel.hasClose
                            Layout.alignment: Qt.AlignTop
                            padding: 2
                            implicitWidth: implicitContentWidth + leftPadding + rightPadding
                            implicitHeight: implicitContentHeight + topPadding + bottomPadding
                            onClicked: paneModel.close()
                            contentItem: Text {
                                text: "关闭"
                                textFormat: Text.PlainText
                                font: QivletUI.font.callout
                                color: QivletSettingsTheme.secondaryText
                            }
                        }
                    }

                    T.Button {
                        objectName: "deviceCard"
                        Layout.fillWidth: true
                        padding: 14
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        onClicked: paneModel.openDetail()
                        background: Rectangle {
                            radius: 12
                            color: QivletSettingsTheme.cardBackground
                            border.width: 1
                            border.color: QivletSettingsTheme.divider
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            Rectangle {
                                implicitWidth: 52
                                implicitHeight: 52
                                radius: 10
                                color: QivletSettingsTheme.controlFill
                                QivletSymbol {
                                    anchors.centerIn: parent
                                    name: "keyboard.fill"
                                    size: 22
                                    color: QivletSettingsTheme.accentBlue
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                Text {
                                    objectName: "cardName"
                                    Layout.fillWidth: true
                                    text: paneModel.deviceName
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: QivletUI.systemFont(15, Font.DemiBold)
                                    color: QivletSettingsTheme.primaryText
                                }
                                RowLayout {
                                    spacing: 8
                                    Rectangle {
                                        objectName: "statusDot"
                                        implicitWidth: 7
                                        implicitHeight: 7
                                        radius: 3.5
                                        color: paneModel.anyoneConnected ? QivletSystemColors.green : QivletSystemColors.orange
                                    }
                                    Text {
                                        objectName: "statusText"
                                        text: paneModel.statusText
                                        textFormat: Text.PlainText
                                        font: QivletUI.systemFont(12)
                                        color: QivletSettingsTheme.secondaryText
                                    }
                                    Text {
                                        objectName: "batteryText"
                                        visible: paneModel.isConnected
                                        text: paneModel.batteryText
                                        textFormat: Text.PlainText
                                        font: QivletUI.systemFont(12)
                                        color: QivletSettingsTheme.secondaryText
                                    }
                                }
                            }
                            Text {
                                text: "设置"
                                textFormat: Text.PlainText
                                font: QivletUI.systemFont(12, Font.Medium)
                                color: QivletSettingsTheme.secondaryText
                            }
                            QivletSymbol {
                                name: "chevron.right"
                                size: 11
                                font.weight: Font.DemiBold
                                color: QivletSettingsTheme.tertiaryText
                            }
                        }
                    }

                    Item {
                        objectName: "emptyHint"
                        visible: paneModel.showsHint
                        Layout.fillWidth: true
                        implicitHeight: hintRow.implicitHeight + 28

                        QivletOutline {
                            anchors.fill: parent
                            radius: 12
                            dashed: true
                            color: QivletSettingsTheme.divider
                        }
                        RowLayout {
                            id: hintRow
                            anchors.fill: parent
                            anchors.margins: 14
                            spacing: 16
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 6
                                Text {
                                    Layout.fillWidth: true
                                    text: paneModel.hintTitle
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(13, Font.Medium)
                                    color: QivletSettingsTheme.primaryText
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: paneModel.hintMessage
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: QivletUI.systemFont(12)
                                    color: QivletSettingsTheme.secondaryText
                                }
                            }
                            Item { Layout.minimumWidth: 12 }
                            DeviceButton {
                                id: connectButton
                                objectName: "connectButton"
                                kind: "prominent"
                                text: paneModel.connectButtonTitle
                                actionEnabled: paneModel.connectEnabled
                                help: paneModel.connectHelp
                                onClicked: paneModel.connectKeyboard()

                                Rectangle {
                                    objectName: "pointerBadge"
                                    visible: FeatureCoachTips.presented === "tip.device.connect"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    anchors.top: parent.top
                                    anchors.topMargin: -28
                                    implicitWidth: badgeText.implicitWidth + 16
                                    implicitHeight: badgeText.implicitHeight + 8
                                    radius: height / 2
                                    color: QivletSettingsTheme.accentBlue
                                    Text {
                                        id: badgeText
                                        anchors.centerIn: parent
                                        text: paneModel.pointerBadge
                                        textFormat: Text.PlainText
                                        font: QivletUI.systemFont(11, Font.DemiBold)
                                        color: "white"
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: deviceDetail
        ColumnLayout {
            objectName: "deviceDetail"
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 16
                Layout.bottomMargin: 10
                spacing: 12
                T.Button {
                    objectName: "backButton"
                    padding: 2
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    onClicked: paneModel.back()
                    contentItem: QivletButtonLabel {
                        text: "返回"
                        symbol: "chevron.left"
                        font: QivletUI.systemFont(12, Font.Medium)
                        color: QivletSettingsTheme.secondaryText
                    }
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "detailName"
                    Layout.maximumWidth: 360
                    text: paneModel.deviceName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: QivletUI.systemFont(13, Font.DemiBold)
                    color: QivletSettingsTheme.primaryText
                }
            }
            DeviceInfoView {
                objectName: "devicePage"
                Layout.fillWidth: true
                Layout.fillHeight: true
                chrome: "settingsCards"
                bleManager: pane.bleManager
                agentLink: pane.agentLink
            }
        }
    }
}
