import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The agent tab's linkage pane: whether the keyboard is linked to the AI tools and
// the one-click linkage, the Bluetooth owner, the IDE hooks, and behind "高级设置"
// the daemon, the other hooks, the mode summary and the diagnostics entries. Every
// text, state and action is the model's; the pane never shows the agent's alert.
// Each showing starts collapsed and refreshes the agent state once.
ColumnLayout {
    id: pane

    // The application's keyboard link (QivletBLEManager) and the agent manager.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    // Whether "高级设置" is open; a new pane starts closed.
    property bool showAdvanced: false
    // The expand motion of "高级设置" (0 in tests).
    property int animationDuration: 180
    readonly property alias model: linkage
    // While the pane asks its own question, the agent's report waits for the answer.
    readonly property bool asking: uninstallConfirmation.visible

    spacing: 20

    QivletAgentStatusPaneModel {
        id: linkage
        control: pane.agentLink
        bleManager: pane.bleManager
    }
    Component.onCompleted: linkage.appeared()
    // The tools' files are watched only while the pane shows.
    onVisibleChanged: linkage.setShown(visible)

    // "卸载" asks first, saying what else goes with it.
    QivletStudioAlert {
        id: uninstallConfirmation
        objectName: "uninstallConfirmation"
        title: linkage.uninstallConfirmationTitle
        message: linkage.uninstallConfirmationMessage
        buttons: [{ text: "取消", role: "cancel" }, { text: "卸载", role: "destructive" }]
        onButtonClicked: index => linkage.answerUninstall(index === 1)
    }
    Connections {
        target: linkage
        function onChanged() {
            if (linkage.confirmingUninstall) uninstallConfirmation.open(); else uninstallConfirmation.close()
        }
    }

    // A filled dot: standard green when ok, else orange.
    component StatusDot: Rectangle {
        property bool ok
        implicitWidth: 8
        implicitHeight: 8
        radius: width / 2
        color: ok ? QivletSystemColors.green : QivletSystemColors.orange
    }

    // Dot, title, and the value at the trailing edge.
    component StatusRow: RowLayout {
        id: statusRow
        property string title
        property string value
        property bool ok
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        spacing: 8

        StatusDot { ok: statusRow.ok }
        Text {
            Layout.fillWidth: true
            text: statusRow.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletSettingsTheme.rowTitleFont
            color: QivletSettingsTheme.primaryText
        }
        Text {
            objectName: "statusRowValue"
            text: statusRow.value
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.Medium)
            color: QivletSettingsTheme.secondaryText
        }
    }

    // A tool's name after a green check when its hooks are current, an orange mark
    // when they wait for something (the name says what), else an empty circle.
    component HookBadge: RowLayout {
        id: badge
        property string name
        // "current", "wanting" or "none" (the model's hookBadges).
        property string look
        spacing: 4

        QivletSymbol {
            objectName: "hookSymbol"
            name: badge.look === "current" ? "checkmark.circle.fill"
                : badge.look === "wanting" ? "exclamationmark.circle.fill" : "circle"
            size: 11
            color: badge.look === "current" ? QivletSystemColors.green
                 : badge.look === "wanting" ? QivletSystemColors.orange : QivletSettingsTheme.tertiaryText
        }
        Text {
            text: badge.name
            textFormat: Text.PlainText
            font: QivletUI.systemFont(11, Font.Medium)
            color: QivletSettingsTheme.secondaryText
        }
    }

    // Title and detail with a chevron at the trailing edge: the label of a row that
    // navigates elsewhere.
    component RowLabel: RowLayout {
        id: rowLabel
        property string title
        property string detail
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: rowLabel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Text {
                Layout.fillWidth: true
                text: rowLabel.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }
        QivletSymbol {
            name: "chevron.right"
            size: 11
            font.weight: Font.DemiBold
            color: QivletSettingsTheme.tertiaryText
        }
    }

    // A plain button across the card whose label is a RowLabel.
    component RowButton: T.AbstractButton {
        id: rowButton
        property string title
        property string detail
        Layout.fillWidth: true
        leftPadding: 18
        rightPadding: 18
        topPadding: 12
        bottomPadding: 12
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        contentItem: RowLabel {
            title: rowButton.title
            detail: rowButton.detail
        }
        background: Rectangle {
            radius: 14
            color: rowButton.down ? QivletSettingsTheme.controlFill : "transparent"
        }
    }

    // A small indeterminate spinner, turning only while shown.
    component Spinner: BusyIndicator {
        implicitWidth: 16
        implicitHeight: 16
        padding: 0
        running: visible
    }

    // A bordered button of the cards; `destructive` draws its title in red.
    component CardButton: QivletSecondaryButton {
        id: cardButton
        property bool destructive: false
        property bool small: false
        font: QivletUI.withWeight(small ? QivletUI.font.footnote : QivletUI.font.subhead, Font.Medium)
        leftPadding: small ? 10 : 14
        rightPadding: small ? 10 : 14
        topPadding: small ? 4 : 7
        bottomPadding: small ? 4 : 7
        contentItem: QivletButtonLabel {
            text: cardButton.text
            font: cardButton.font
            color: cardButton.destructive ? QivletSystemColors.red : QivletSystemColors.label
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        Text {
            objectName: "statusPaneTitle"
            Layout.fillWidth: true
            text: "联动"
            textFormat: Text.PlainText
            font: QivletSettingsTheme.pageTitleFont
            color: QivletSettingsTheme.primaryText
        }
        Text {
            Layout.fillWidth: true
            text: "先启用联动，再日常用助手对话；改键请到硬件设备。"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "联动就绪"

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                RowLayout {
                    spacing: 10
                    Rectangle {
                        objectName: "readinessDot"
                        implicitWidth: 10
                        implicitHeight: 10
                        radius: 5
                        color: linkage.isLinkageReady ? QivletSystemColors.green : QivletSystemColors.orange
                    }
                    Text {
                        objectName: "readinessTitle"
                        text: linkage.readinessTitle
                        textFormat: Text.PlainText
                        font: QivletSettingsTheme.rowTitleFont
                        color: QivletSettingsTheme.primaryText
                    }
                }
                Text {
                    objectName: "readinessDetail"
                    Layout.fillWidth: true
                    text: linkage.readinessDetail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.secondaryText
                }
                // What the daemon cannot store (its live state): the island cannot follow the tools meanwhile.
                Text {
                    objectName: "liveStateProblem"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: linkage.liveStateProblem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(11, Font.Medium)
                    color: QivletSystemColors.orange
                }
            }

            QivletPrimaryButton {
                id: linkageButton
                objectName: "linkageButton"
                visible: !linkage.isLinkageReady
                enabled: linkage.canInstallOrLink
                text: "一键启用联动"
                contentItem: RowLayout {
                    spacing: 6
                    QivletButtonLabel {
                        text: linkageButton.text
                        font: linkageButton.font
                        color: QivletSystemColors.white
                    }
                    Spinner {
                        objectName: "linkageSpinner"
                        visible: linkage.operationInProgress
                    }
                }
                onClicked: linkage.enableLinkage()
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "蓝牙占用"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: "日常写代码选 Agent；改键前切回 Studio。"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }

            // The owner picker: the application, then the daemon.
            Rectangle {
                objectName: "ownerPicker"
                Layout.fillWidth: true
                implicitHeight: ownerSegments.implicitHeight + 4
                radius: 7
                color: QivletSettingsTheme.controlFill

                RowLayout {
                    id: ownerSegments
                    anchors.fill: parent
                    anchors.margins: 2
                    spacing: 2

                    Repeater {
                        model: ["Qivlet Studio", "qivletconfig-agent"]
                        delegate: T.AbstractButton {
                            id: segment
                            required property int index
                            required property string modelData
                            readonly property bool selected: linkage.ownerIndex === index
                            objectName: "ownerSegment_" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: segmentText.implicitHeight + 8
                            onClicked: linkage.selectOwner(index)

                            background: Rectangle {
                                radius: 5
                                color: segment.selected ? QivletSettingsTheme.cardBackground : "transparent"
                                border.width: segment.selected ? 1 : 0
                                border.color: QivletSettingsTheme.divider
                            }
                            contentItem: Text {
                                id: segmentText
                                text: segment.modelData
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                                font: QivletUI.systemFont(12, segment.selected ? Font.DemiBold : Font.Normal)
                                color: QivletSettingsTheme.primaryText
                            }
                        }
                    }
                }
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "IDE Hooks"

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10

                Flow {
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: linkage.hookBadges
                        delegate: HookBadge {
                            required property var modelData
                            objectName: "hookBadge_" + modelData.tool
                            name: modelData.name
                            look: modelData.look
                        }
                    }
                }
                // A tool's own file that its tool cannot read: named with its line; nothing was written into it.
                Text {
                    objectName: "hookFileProblem"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: linkage.hookFileProblem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(11, Font.Medium)
                    color: QivletSystemColors.orange
                }
                // What Claude Code's own permission mode leaves to the lever.
                Text {
                    objectName: "claudeModeSentence"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: linkage.claudeModeSentence
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.secondaryText
                }
                Text {
                    objectName: "mainHookHint"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: linkage.mainHookHint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.tertiaryText
                }
            }

            QivletPrimaryButton {
                objectName: "mainHookButton"
                visible: linkage.mainHookTool.length > 0
                text: linkage.mainHookTitle
                enabled: !linkage.operationInProgress
                onClicked: linkage.installHooks(linkage.mainHookTool)
            }
        }
    }

    QivletSettingsDisclosureSection {
        objectName: "advancedSection"
        Layout.fillWidth: true
        title: "高级设置"
        subtitle: "守护进程细节、其它 Hook、Mode 与诊断"
        isExpanded: pane.showAdvanced
        animationDuration: pane.animationDuration
        onToggled: value => pane.showAdvanced = value

        ColumnLayout {
            spacing: 16

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "守护进程"

                StatusRow { objectName: "installedRow"; title: "安装"; value: linkage.installedValue; ok: linkage.installedOk }
                QivletSettingsCardDivider {}
                StatusRow { objectName: "runningRow"; title: "运行"; value: linkage.runningValue; ok: linkage.isRunning }
                QivletSettingsCardDivider {}
                StatusRow {
                    objectName: "agentBLERow"
                    title: "Agent 蓝牙"
                    value: linkage.agentBLEValue
                    ok: linkage.isAgentBLEConnected
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 10

                    CardButton {
                        objectName: "startStopButton"
                        visible: linkage.isInstalled
                        text: linkage.startStopTitle
                        enabled: !linkage.operationInProgress
                        onClicked: linkage.toggleDaemon()
                    }
                    CardButton {
                        objectName: "uninstallButton"
                        visible: linkage.canUninstall
                        destructive: true
                        text: "卸载"
                        enabled: !linkage.operationInProgress
                        onClicked: linkage.uninstallDaemon()
                    }
                    QivletPrimaryButton {
                        objectName: "installButton"
                        visible: !linkage.isInstalled
                        text: "安装并启用"
                        enabled: linkage.canInstallOrLink
                        onClicked: linkage.installDaemon()
                    }
                    Text {
                        objectName: "installDaemonNote"
                        visible: !linkage.isInstalled
                        Layout.fillWidth: true
                        text: linkage.installDaemonNote
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletUI.systemFont(11)
                        color: QivletSettingsTheme.tertiaryText
                    }
                    Spinner {
                        objectName: "daemonSpinner"
                        visible: linkage.operationInProgress
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "其它 IDE Hooks"

                // The other tools on this machine; a line says so when there is none.
                RowLayout {
                    objectName: "otherHooksRow"
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 8
                    enabled: !linkage.operationInProgress

                    Repeater {
                        model: linkage.otherHookButtons
                        delegate: CardButton {
                            required property var modelData
                            objectName: modelData.tool + "HookButton"
                            small: true
                            text: modelData.title
                            onClicked: linkage.installHooks(modelData.tool)
                        }
                    }
                    Text {
                        objectName: "noOtherHooks"
                        visible: linkage.otherHookButtons.length === 0
                        Layout.fillWidth: true
                        text: "本机没有其它 AI 工具可装 Hook。"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletUI.systemFont(11)
                        color: QivletSettingsTheme.tertiaryText
                    }
                    Item { Layout.fillWidth: true }
                }
                // Each tool's hooks out of its file, whether or not a service manager runs the daemon.
                RowLayout {
                    objectName: "removeHooksRow"
                    visible: linkage.hasAnyHook
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.bottomMargin: 12
                    spacing: 8
                    enabled: !linkage.operationInProgress

                    Repeater {
                        model: linkage.removeHookButtons
                        delegate: CardButton {
                            required property var modelData
                            objectName: "remove_" + modelData.tool + "_button"
                            small: true
                            destructive: true
                            text: modelData.title
                            onClicked: linkage.removeHooks(modelData.tool)
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "Mode · 批准"

                StatusRow { objectName: "workModeRow"; title: "工作模式"; value: linkage.workModeText; ok: linkage.workModeKnown }
                QivletSettingsCardDivider {}
                StatusRow { objectName: "leverRow"; title: "拨杆"; value: linkage.leverText; ok: linkage.leverOk }
                RowButton {
                    objectName: "showLeverButton"
                    title: "在硬件中查看拨杆"
                    detail: "只读上报；物理拨动才改变档位"
                    onClicked: linkage.showLeverInHardware()
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "诊断入口"

                RowButton {
                    objectName: "openMyDeviceButton"
                    title: "打开我的设备"
                    detail: "改名、电量、系统控制与完整诊断"
                    onClicked: linkage.openMyDevice()
                }
                QivletSettingsCardDivider {}
                RowButton {
                    objectName: "refreshAndOpenButton"
                    title: "刷新并打开设备详情"
                    detail: "在设备页的“系统 · Agent”卡片里查看诊断日志"
                    onClicked: linkage.refreshAndOpenDeviceDetail()
                }
            }
        }
    }
}
