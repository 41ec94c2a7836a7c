import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The my-device page's form layout (systemForm): its sections in order, device
// information, Bluetooth owner, lever, agent, light test (while connected), link
// state, connection tools and the communication log. Laid out whole: the sheet that
// hosts it scrolls it, and nothing here takes the wheel from that sheet.
Rectangle {
    id: form

    property DeviceInfoViewModel model

    readonly property bool connected: model ? model.isConnected : false
    readonly property bool agentInstalled: model ? model.isAgentInstalled : false
    // The height of all its sections.
    readonly property real contentHeight: sections.implicitHeight

    color: QivletSystemColors.windowBackground

    ColumnLayout {
        id: sections
        width: form.width - 40
        x: 20
        spacing: 18

        Item { Layout.preferredHeight: 2 }

        DeviceFormSection {
            objectName: "section_info"
            Layout.fillWidth: true
            header: "设备信息"
            Repeater {
                model: form.model ? [[{ t: "电量", v: form.model.batteryText },
                                      { t: "固件", v: form.model.firmwareText },
                                      { t: "设备名", v: form.model.deviceNameText }],
                                     [{ t: "工作模式", v: form.model.workModeText },
                                      { t: "灯光", v: form.model.lightModeText },
                                      { t: "信号", v: form.model.signalText }]] : []
                delegate: RowLayout {
                    id: infoRow
                    required property var modelData
                    required property int index
                    objectName: "infoRow_" + index
                    Layout.fillWidth: true
                    Layout.preferredHeight: 50
                    spacing: 8
                    Repeater {
                        model: infoRow.modelData
                        delegate: RowLayout {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 10
                            Layout.fillHeight: true
                            spacing: 8
                            Rectangle {
                                visible: index > 0
                                Layout.fillHeight: true
                                Layout.topMargin: 8
                                Layout.bottomMargin: 8
                                implicitWidth: 1
                                color: QivletSystemColors.separator
                            }
                            DeviceInfoCell {
                                objectName: "infoCell_" + modelData.t
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignVCenter
                                title: modelData.t
                                value: modelData.v
                            }
                        }
                    }
                }
            }
        }

        DeviceFormSection {
            objectName: "section_bluetooth"
            Layout.fillWidth: true
            header: "蓝牙连接"
            rowSpacing: 12
            Text {
                Layout.fillWidth: true
                text: form.model ? form.model.ownerIntro : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.callout
                color: QivletSystemColors.secondaryLabel
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: form.model ? form.model.ownerChoices : []
                    delegate: DeviceOwnerChoice {
                        required property var modelData
                        objectName: "ownerChoice_" + modelData.owner
                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        Layout.fillHeight: true
                        model: form.model
                        entry: modelData
                    }
                }
            }
            CompatLabeledContent {
                Layout.fillWidth: true
                title: "当前"
                Row {
                    objectName: "holderLine"
                    spacing: 6
                    baselineOffset: appHolder.baselineOffset
                    Text {
                        id: appHolder
                        text: form.model ? form.model.appHolderText : ""
                        textFormat: Text.PlainText
                        font: QivletUI.font.callout
                        color: QivletSystemColors.label
                    }
                    Text {
                        text: "·"
                        textFormat: Text.PlainText
                        font: QivletUI.font.callout
                        color: QivletSystemColors.tertiaryLabel
                    }
                    Text {
                        text: form.model ? form.model.agentBluetoothStatusText : ""
                        textFormat: Text.PlainText
                        font: QivletUI.font.callout
                        color: QivletSystemColors.label
                    }
                }
            }
            Text {
                objectName: "studioOwnerNote"
                visible: text.length > 0
                Layout.fillWidth: true
                text: form.model ? form.model.studioOwnerNote : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.footnote
                color: QivletSystemColors.secondaryLabel
            }
        }

        DeviceFormSection {
            objectName: "section_lever"
            Layout.fillWidth: true
            header: "拨杆档位"
            DeviceLeverRow {
                Layout.fillWidth: true
                model: form.model
            }
        }

        DeviceFormSection {
            objectName: "section_agent"
            Layout.fillWidth: true
            header: "LED 状态同步 · Hook 联动"
            footer: form.model ? form.model.agentFooterNote : ""
            footerWarns: form.model ? form.model.agentFooterIsWarning : false
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 4
                    DeviceAgentStatusLine { model: form.model }
                    DeviceHookBadgeRow { model: form.model }
                }
                Item { Layout.fillWidth: true }
                DeviceAgentButtons { model: form.model }
            }
            RowLayout {
                objectName: "hookRow"
                visible: form.agentInstalled
                Layout.fillWidth: true
                spacing: 10
                DeviceButton {
                    objectName: "agentLogButton"
                    kind: "borderless"
                    text: "查看日志"
                    onClicked: form.model.toggleAgentLog()
                }
                Item { Layout.fillWidth: true }
                Repeater {
                    model: form.model ? form.model.hookTools : []
                    delegate: DeviceButton {
                        required property var modelData
                        objectName: "hookButton_" + modelData.tool
                        visible: modelData.buttonShown
                        kind: "borderless"
                        text: modelData.buttonTitle
                        onClicked: form.model.toggleHooks(modelData.tool)
                    }
                }
            }
        }

        DeviceFormSection {
            objectName: "section_lightTest"
            visible: form.connected
            Layout.fillWidth: true
            header: "LED 测试"
            footer: "点击按钮发送对应状态到键盘，观察 LED 变化。"
            DeviceLightTestGrid {
                Layout.fillWidth: true
                model: form.model
            }
        }

        DeviceFormSection {
            objectName: "section_link"
            Layout.fillWidth: true
            header: "BLE 连接状态"
            CompatLabeledContent {
                Layout.fillWidth: true
                title: "连接"
                Row {
                    spacing: 6
                    baselineOffset: statusText.y + statusText.baselineOffset
                    Rectangle {
                        objectName: "connectionDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: form.model && form.model.keyboardHeld ? QivletSystemColors.green : QivletSystemColors.orange
                    }
                    Text {
                        id: statusText
                        objectName: "connectionStatus"
                        text: form.model ? form.model.connectionStatusText : ""
                        textFormat: Text.PlainText
                        font: QivletUI.font.body
                        color: QivletSystemColors.label
                    }
                }
            }
            CompatLabeledContent {
                Layout.fillWidth: true
                title: "设备名"
                Loader {
                    objectName: "nameSlot"
                    baselineOffset: item ? item.baselineOffset : 0
                    sourceComponent: form.model && form.model.isEditingName ? nameEditor : nameRow
                }
            }
            CompatLabeledContent {
                Layout.fillWidth: true
                title: "UUID"
                TextEdit {
                    objectName: "deviceUUID"
                    text: form.model ? form.model.deviceUUIDText : ""
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    horizontalAlignment: TextEdit.AlignRight
                    wrapMode: TextEdit.WrapAnywhere
                    font: QivletUI.monospacedFont(11)
                    color: QivletSystemColors.label
                    selectedTextColor: QivletSystemColors.selectedText
                    selectionColor: QivletSystemColors.selectedContentBackground
                }
            }
            CompatLabeledContent {
                Layout.fillWidth: true
                title: "特征"
                DeviceCharBadgeRow { model: form.model }
            }
        }

        DeviceFormSection {
            objectName: "section_tools"
            Layout.fillWidth: true
            RowLayout {
                Layout.fillWidth: true
                DeviceButton {
                    objectName: "connectButton"
                    visible: !form.connected
                    text: form.model ? form.model.connectButtonTitle : "连接设备"
                    actionEnabled: form.model ? form.model.connectEnabled : false
                    help: form.model ? form.model.connectHelp : ""
                    onClicked: form.model.connectKeyboard()
                }
                DeviceButton {
                    objectName: "queryButton"
                    visible: form.connected
                    text: "查询状态"
                    help: "发送 AA BB 00 CC DD 查询设备状态"
                    onClicked: form.model.queryDeviceStatus()
                }
                DeviceButton {
                    objectName: "probeButton"
                    visible: form.connected
                    text: "探测协议"
                    help: "向设备发送探测命令，观察通信日志中的回调"
                    onClicked: form.model.sendProbe()
                }
                Item { Layout.fillWidth: true }
                DeviceButton {
                    objectName: "disconnectButton"
                    visible: form.connected
                    text: "断开"
                    destructive: true
                    onClicked: form.model.disconnectKeyboard()
                }
            }
        }

        DeviceFormSection {
            objectName: "section_log"
            Layout.fillWidth: true
            header: "通信日志"
            DeviceFormLogBlock {
                Layout.fillWidth: true
                bleManager: form.model ? form.model.bleManager : null
            }
        }

        Item { Layout.preferredHeight: 8 }
    }

    Component {
        id: nameRow
        DeviceNameRow { model: form.model }
    }
    Component {
        id: nameEditor
        DeviceNameEditor { model: form.model; fieldWidth: 160 }
    }
}
