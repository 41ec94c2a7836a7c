import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The keyboard at a glance: name, connection and battery. Disabled without a tap action.
T.AbstractButton {
    id: card

    property KeyboardLinkStatus link: null
    // Who is connected (the agent link's keyboardHolder); empty: the link's own connection.
    property string keyboardHolder: ""
    property var tapAction: null
    readonly property alias model: cardModel

    QivletSettingsSidebarDeviceCardModel {
        id: cardModel
        link: card.link
        keyboardHolder: card.keyboardHolder
    }

    enabled: typeof tapAction === "function"
    hoverEnabled: true
    padding: 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    onClicked: tapAction()
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr(cardModel.helpText)

    contentItem: RowLayout {
        spacing: 10

        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: 8
            color: QivletSettingsTheme.controlFill
            QivletSymbol {
                anchors.centerIn: parent
                name: "keyboard"
                size: 18
                color: QivletSettingsTheme.secondaryText
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "deviceName"
                Layout.fillWidth: true
                text: cardModel.nameText
                textFormat: Text.PlainText
                font: QivletUI.systemFont(13, Font.DemiBold)
                color: QivletSettingsTheme.primaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                spacing: 6
                Rectangle {
                    objectName: "statusDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: cardModel.connected ? QivletSystemColors.green : QivletSystemColors.orange
                }
                Text {
                    objectName: "connectionText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(cardModel.connectionText)
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.secondaryText
                }
                QivletSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: cardModel.batterySymbol
                    size: 11
                    color: QivletSettingsTheme.secondaryText
                }
                Text {
                    objectName: "batteryText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: cardModel.batteryText
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }

        QivletSymbol {
            name: "chevron.right"
            size: 10
            color: QivletSettingsTheme.tertiaryText
        }
    }

    background: Rectangle {
        radius: 12
        color: QivletSettingsTheme.controlFill
    }
}
