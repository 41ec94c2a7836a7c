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
    // It opens 「我的设备」, as the heading above it reads; what it shows is its description.
    Accessible.name: qsTr("我的设备")
    Accessible.description: cardModel.nameText + "，" + qsTr(cardModel.connectionText)
    ToolTip.visible: hovered
    ToolTip.delay: 600
    // A name or a state cut short by the narrow sidebar shows whole here.
    ToolTip.text: deviceName.truncated || connectionText.truncated
                  ? cardModel.nameText + "\n" + qsTr(cardModel.connectionText) + "\n" + qsTr(cardModel.helpText)
                  : qsTr(cardModel.helpText)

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
                id: deviceName
                objectName: "deviceName"
                Layout.fillWidth: true
                text: cardModel.nameText
                textFormat: Text.PlainText
                font: QivletUI.systemFont(13, Font.DemiBold)
                color: QivletSettingsTheme.primaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            // The state gives way first where the card is narrow: it is elided, the
            // battery stays whole.
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Rectangle {
                    objectName: "statusDot"
                    implicitWidth: 7
                    implicitHeight: 7
                    radius: 3.5
                    color: cardModel.connected ? QivletSystemColors.green : QivletSystemColors.orange
                }
                Text {
                    id: connectionText
                    objectName: "connectionText"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    text: qsTr(cardModel.connectionText)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.secondaryText
                }
                QivletSymbol {
                    name: cardModel.batterySymbol
                    size: 11
                    color: QivletSettingsTheme.secondaryText
                }
                Text {
                    objectName: "batteryText"
                    Layout.minimumWidth: implicitWidth
                    text: cardModel.batteryText
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.secondaryText
                }
                Item {
                    Layout.fillWidth: true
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
