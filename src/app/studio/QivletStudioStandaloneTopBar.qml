import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The standalone studio's top bar: the title, the link, battery and lever pills, the
// connect button, the clean-up switch, who controls the keyboard, install-and-start,
// the clipboard button and the more menu. Texts, rules and actions are the top bar
// model's (`studio.topBar`).
RowLayout {
    id: bar

    property QtObject studio: null
    readonly property QtObject model: studio ? studio.topBar : null

    objectName: "standaloneTopBar"
    spacing: 14

    // A titled status pill of a fixed content width.
    component InfoPill: Rectangle {
        id: pill
        property string title
        property string subtitle
        property string accent
        property int contentWidth
        property string tooltip
        // A subtitle cut short by the pill's width shows whole in the tool tip.
        readonly property string shownTooltip: pillSubtitle.truncated
                                               ? (tooltip.length > 0 ? subtitle + "\n" + tooltip : subtitle) : tooltip
        implicitWidth: contentWidth + 24
        implicitHeight: pillColumn.implicitHeight + 16
        Layout.minimumWidth: implicitWidth
        radius: 14
        color: QivletSystemColors.controlBackground
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSystemColors.separator, 0.6)
        Column {
            id: pillColumn
            x: 12
            y: 8
            width: pill.contentWidth
            spacing: 2
            Text {
                text: pill.title
                textFormat: Text.PlainText
                font: QivletUI.font.caption
                color: QivletSystemColors.secondaryLabel
            }
            Row {
                spacing: 6
                width: parent.width
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: QivletSystemColors.named(pill.accent)
                }
                Text {
                    id: pillSubtitle
                    objectName: "pillSubtitle"
                    width: parent.width - 14
                    text: pill.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
                    color: QivletSystemColors.label
                }
            }
        }
        HoverHandler {
            id: pillHover
        }
        ToolTip.visible: pillHover.hovered && shownTooltip.length > 0
        ToolTip.delay: 600
        ToolTip.text: shownTooltip
    }

    // A status block: a dot, a title and a detail line, of a fixed content width.
    component StatusBlock: Rectangle {
        id: block
        property string title
        property string detail
        property color accent
        property real accentOpacity: 1
        property int contentWidth
        property string tooltip
        // A detail cut short by the block's width shows whole in the tool tip.
        readonly property string shownTooltip: blockDetail.truncated
                                               ? (tooltip.length > 0 ? detail + "\n" + tooltip : detail) : tooltip
        default property alias trailing: trailingRow.data
        implicitWidth: contentWidth + 20
        implicitHeight: Math.max(blockRow.implicitHeight, 28) + 16
        Layout.minimumWidth: implicitWidth
        radius: 10
        color: QivletSystemColors.controlBackground
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSystemColors.separator, 0.6)
        RowLayout {
            id: blockRow
            x: 10
            width: block.contentWidth
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
            Rectangle {
                width: 8
                height: 8
                radius: 4
                color: block.accent
                opacity: block.accentOpacity
            }
            Column {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 1
                Text {
                    objectName: "blockTitle"
                    text: block.title
                    textFormat: Text.PlainText
                    font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
                    color: QivletSystemColors.label
                }
                Text {
                    id: blockDetail
                    objectName: "blockDetail"
                    width: parent.width
                    text: block.detail
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: QivletUI.systemFont(10)
                    color: QivletSystemColors.secondaryLabel
                }
            }
            Row {
                id: trailingRow
            }
        }
        HoverHandler {
            id: blockHover
        }
        ToolTip.visible: blockHover.hovered && shownTooltip.length > 0
        ToolTip.delay: 600
        ToolTip.text: shownTooltip
    }

    Text {
        objectName: "topBarTitle"
        // It fills up to its own width and so gives way (elided) first when every
        // button shows: a layout gives an item that does not fill its preferred width.
        Layout.minimumWidth: 0
        Layout.maximumWidth: implicitWidth
        Layout.fillWidth: true
        text: "Qivlet Studio"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QivletUI.font.largeTitle
        color: QivletSystemColors.label
    }

    Row {
        Layout.minimumWidth: implicitWidth
        spacing: 8
        InfoPill {
            objectName: "linkPill"
            contentWidth: 118
            title: bar.model ? bar.model.linkTitle : ""
            subtitle: bar.model ? bar.model.linkSubtitle : ""
            accent: bar.model ? bar.model.linkAccent : "gray"
            tooltip: bar.model ? bar.model.linkTooltip : ""
        }
        InfoPill {
            objectName: "batteryPill"
            contentWidth: 86
            title: "电量"
            subtitle: bar.model ? bar.model.batterySubtitle : ""
            accent: "blue"
        }
        InfoPill {
            objectName: "leverPill"
            contentWidth: 86
            title: "拨杆"
            subtitle: bar.model ? bar.model.leverSubtitle : ""
            accent: bar.model ? bar.model.leverAccent : "gray"
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
    }

    DeviceButton {
        objectName: "connectButton"
        visible: bar.model ? bar.model.showsConnectButton : false
        text: bar.model ? bar.model.connectButtonTitle : ""
        actionEnabled: bar.model ? bar.model.connectButtonEnabled : false
        onClicked: bar.model.connectDevice()
    }

    StatusBlock {
        objectName: "qivTypeBlock"
        contentWidth: 150
        title: bar.model ? bar.model.qivTypeTitle : ""
        detail: bar.model ? bar.model.qivTypeSubtitle : ""
        accent: QivletSystemColors.named(bar.model ? bar.model.qivTypeAccent : "gray")
        accentOpacity: bar.model ? bar.model.qivTypeAccentOpacity : 1
        tooltip: bar.model ? bar.model.qivTypeHelp : ""
        InspectorToggle {
            id: qivTypeSwitch
            objectName: "qivTypeSwitch"
            Layout.fillWidth: false
            implicitWidth: 34
            checked: bar.model ? bar.model.qivTypeEnabled : false
            onToggled: {
                bar.model.setQivTypeSwitch(checked)
                // A refused change goes back to what the clean-up holds.
                checked = Qt.binding(() => bar.model ? bar.model.qivTypeEnabled : false)
            }
        }
    }

    StatusBlock {
        objectName: "configurationModeBlock"
        contentWidth: 138
        title: bar.model ? bar.model.configurationModeTitle : ""
        detail: bar.model ? bar.model.configurationModeDetail : ""
        accent: QivletSystemColors.named(bar.model ? bar.model.configurationModeAccent : "green")
        tooltip: "日常使用由 Agent 控制键盘；需要改键、LCD 或同步时，进入编辑配置后由 Qivlet Studio 临时接管蓝牙。"
    }

    DeviceButton {
        objectName: "installStartButton"
        visible: bar.model ? bar.model.shouldShowTopBarInstallStartButton : false
        kind: "prominent"
        text: "安装启动"
        actionEnabled: bar.model ? bar.model.installStartButtonEnabled : false
        help: "安装/修复 Agent 与 Hook，并启动 Agent 控制键盘。"
        onClicked: bar.model.installStartAgentFromTopBar()
    }

    DeviceButton {
        objectName: "clearClipboardButton"
        symbol: "arrow.counterclockwise.circle"
        font: QivletUI.systemFont(15)
        help: "清空剪贴板"
        onClicked: bar.model.clearClipboard()
    }

    T.Button {
        id: moreButton
        objectName: "moreButton"
        implicitWidth: 32
        implicitHeight: 28
        hoverEnabled: true
        ToolTip.visible: hovered && !moreMenu.visible
        ToolTip.delay: 600
        ToolTip.text: "更多"
        contentItem: QivletSymbol {
            name: "ellipsis.circle"
            size: 20
            color: moreButton.down ? QivletSystemColors.secondaryLabel : QivletSystemColors.label
        }
        background: null
        onClicked: moreMenu.open()
        QivletFocusRing { controlRadius: 8; outset: 0 }

        T.Popup {
            id: moreMenu
            objectName: "moreMenu"
            x: moreButton.width - width
            y: moreButton.height + 4
            padding: 4
            implicitWidth: 200
            implicitHeight: menuColumn.implicitHeight + topPadding + bottomPadding
            // Takes the keys while open, so that Escape reaches it.
            focus: true
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
            background: Rectangle {
                radius: 8
                color: QivletSystemColors.controlBackground
                border.width: 1
                border.color: QivletSystemColors.separator
            }
            contentItem: Column {
                id: menuColumn
                Repeater {
                    model: [
                        { name: "restore", text: "恢复当前模式默认值" },
                        { name: "reconnect", text: "重新连接设备" },
                        { name: "deviceInfo", text: "设备信息 · Agent…" },
                        { separator: true },
                        { name: "cloudAccount", text: "云端账号 · QivType…" },
                        { name: "refreshQivType", text: "刷新 QivType 状态" },
                        { separator: true },
                        { name: "hide", text: "隐藏到后台" },
                        { name: "quit", text: "退出 Qivlet Studio" }
                    ]
                    delegate: Loader {
                        required property var modelData
                        width: menuColumn.width
                        sourceComponent: modelData.separator ? menuSeparator : menuEntry
                        Component {
                            id: menuSeparator
                            Item {
                                implicitHeight: 9
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: parent.width - 12
                                    height: 1
                                    color: QivletSystemColors.separator
                                }
                            }
                        }
                        Component {
                            id: menuEntry
                            T.ItemDelegate {
                                id: entry
                                objectName: "moreMenu_" + modelData.name
                                implicitHeight: 26
                                hoverEnabled: true
                                onClicked: {
                                    moreMenu.close()
                                    bar.choose(modelData.name)
                                }
                                background: Rectangle {
                                    radius: 4
                                    color: entry.hovered ? QivletSystemColors.accent : "transparent"
                                }
                                contentItem: Text {
                                    leftPadding: 8
                                    verticalAlignment: Text.AlignVCenter
                                    text: modelData.text
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(13)
                                    color: entry.hovered ? QivletSystemColors.white : QivletSystemColors.label
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    function choose(name) {
        if (!model)
            return
        switch (name) {
        case "restore": model.restoreCurrentModeDefaults(); break
        case "reconnect": model.reconnectDevice(); break
        case "deviceInfo": model.showDeviceInfo(); break
        case "cloudAccount": model.showCloudAccount(); break
        case "refreshQivType": model.refreshQivTypeStatus(); break
        case "hide": model.hideToBackground(Window.window); break
        case "quit": model.quitApplication(); break
        }
    }
}
