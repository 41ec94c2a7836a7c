import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The my-device page's card layout (settingsCards): the cards "基本设置", "蓝牙连接",
// "设备信息" and "系统 · Agent" and the closed-by-default "更多诊断", in a column at
// most 720 wide (its 20 margins included) at the leading edge.
Item {
    id: body

    property DeviceInfoViewModel model

    readonly property bool connected: model ? model.isConnected : false

    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: Math.min(body.width, 720) - 40
        spacing: 16

        DeviceSettingsCard {
            objectName: "card_basic"
            Layout.fillWidth: true
            title: "基本设置"
            Loader {
                objectName: "nameSlot"
                Layout.fillWidth: true
                sourceComponent: body.model && body.model.isEditingName ? nameEditor : nameRow
            }
            DeviceConnectionRow {
                Layout.fillWidth: true
                model: body.model
                spacing: 12
            }
        }

        DeviceSettingsCard {
            objectName: "card_bluetooth"
            Layout.fillWidth: true
            title: "蓝牙连接"
            Text {
                Layout.fillWidth: true
                text: body.model ? body.model.ownerIntro : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(12)
                color: QivletSettingsTheme.secondaryText
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: body.model ? body.model.ownerChoices : []
                    delegate: DeviceOwnerChoice {
                        required property var modelData
                        objectName: "ownerChoice_" + modelData.owner
                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        Layout.fillHeight: true
                        model: body.model
                        entry: modelData
                        cards: true
                    }
                }
            }
            Text {
                objectName: "holderLine"
                Layout.fillWidth: true
                text: body.model ? body.model.holderLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(12)
                color: QivletSettingsTheme.tertiaryText
            }
            Text {
                objectName: "studioOwnerNote"
                visible: text.length > 0
                Layout.fillWidth: true
                text: body.model ? body.model.studioOwnerNote : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(12)
                color: QivletSettingsTheme.secondaryText
            }
        }

        DeviceSettingsCard {
            objectName: "card_info"
            Layout.fillWidth: true
            title: "设备信息"
            DeviceSettingsInfoRow { Layout.fillWidth: true; title: "电量"; value: body.model ? body.model.batteryText : "" }
            DeviceSettingsInfoRow { Layout.fillWidth: true; title: "固件"; value: body.model ? body.model.firmwareText : "" }
            DeviceSettingsInfoRow { Layout.fillWidth: true; title: "工作模式"; value: body.model ? body.model.workModeText : "" }
            DeviceSettingsInfoRow { Layout.fillWidth: true; title: "灯光模式"; value: body.model ? body.model.lightModeText : "" }
            DeviceSettingsInfoRow { Layout.fillWidth: true; title: "信号强度"; value: body.model ? body.model.signalText : "" }
            DeviceLeverRow { Layout.fillWidth: true; model: body.model; cards: true }
            DeviceSettingsInfoRow { Layout.fillWidth: true; title: "设备 UUID"; value: body.model ? body.model.deviceUUIDText : "" }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: "特征就绪"
                    textFormat: Text.PlainText
                    font: QivletUI.font.callout
                    color: QivletSettingsTheme.secondaryText
                }
                Item { Layout.fillWidth: true }
                DeviceCharBadgeRow { model: body.model }
            }
        }

        DeviceSettingsCard {
            objectName: "card_agent"
            Layout.fillWidth: true
            title: "系统 · Agent"
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 4
                    DeviceAgentStatusLine { model: body.model; cards: true }
                    DeviceHookBadgeRow { model: body.model; cards: true }
                }
                Item { Layout.fillWidth: true }
                DeviceAgentButtons { model: body.model; cards: true }
            }
            RowLayout {
                objectName: "agentLogRow"
                visible: body.model ? body.model.isAgentInstalled : false
                Layout.fillWidth: true
                DeviceButton {
                    objectName: "agentLogButton"
                    kind: "borderless"
                    text: "查看诊断日志"
                    onClicked: body.model.openAgentLog()
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                objectName: "missingExecutable"
                visible: text.length > 0
                Layout.fillWidth: true
                text: body.model ? body.model.missingExecutableText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.caption
                color: QivletSystemColors.orange
            }
        }

        Rectangle {
            objectName: "diagnostics"
            Layout.fillWidth: true
            implicitHeight: diagnostics.implicitHeight + 28
            radius: 12
            color: QivletSettingsTheme.cardBackground
            border.width: 1
            border.color: QivletSettingsTheme.divider

            ColumnLayout {
                id: diagnostics
                anchors.fill: parent
                anchors.margins: 14
                spacing: 0

                T.AbstractButton {
                    id: disclosure
                    objectName: "diagnosticsDisclosure"
                    readonly property bool expanded: body.model ? body.model.showDiagnosticsExpanded : false
                    Layout.fillWidth: true
                    implicitHeight: implicitContentHeight
                    onClicked: body.model.showDiagnosticsExpanded = !expanded
                    contentItem: RowLayout {
                        spacing: 6
                        QivletSymbol {
                            name: "chevron.right"
                            size: 11
                            font.weight: Font.DemiBold
                            color: QivletSettingsTheme.secondaryText
                            rotation: disclosure.expanded ? 90 : 0
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "更多诊断"
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(13, Font.DemiBold)
                            color: QivletSettingsTheme.primaryText
                        }
                    }
                }

                // Built on each opening, so the log starts at its top.
                Loader {
                    objectName: "diagnosticsContent"
                    active: disclosure.expanded
                    visible: active
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    sourceComponent: diagnosticsContent
                }
            }
        }
    }

    Component {
        id: diagnosticsContent
        ColumnLayout {
            spacing: 14

            Text {
                visible: body.connected
                text: "LED 测试"
                textFormat: Text.PlainText
                font: QivletUI.systemFont(12, Font.DemiBold)
                color: QivletSettingsTheme.secondaryText
            }
            DeviceLightTestGrid {
                objectName: "lightTestGrid"
                visible: body.connected
                Layout.fillWidth: true
                model: body.model
            }
            Text {
                text: "通信日志"
                textFormat: Text.PlainText
                font: QivletUI.systemFont(12, Font.DemiBold)
                color: QivletSettingsTheme.secondaryText
            }
            DeviceLogBlock {
                objectName: "logBlock"
                Layout.fillWidth: true
                bleManager: body.model ? body.model.bleManager : null
            }
        }
    }
    Component {
        id: nameRow
        DeviceNameRow { model: body.model; cards: true }
    }
    Component {
        id: nameEditor
        DeviceNameEditor { model: body.model; fieldWidth: 220 }
    }
}
