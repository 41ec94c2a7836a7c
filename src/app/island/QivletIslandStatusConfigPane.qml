import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI
import NimboBar

// The resting-island page of the island tab: the live preview with its kind picker,
// the left and right slot cards of the edited kind, and "更多外观" with the light
// strip, the shared island width and the entry to the agent sessions. Every value
// is the island's stored setting, through the model; the route is the settings
// root's, asked for with routeRequested.
ColumnLayout {
    id: page

    // The application's island state (NimboBarState).
    property NimboBarState islandState: null
    property string brandName
    readonly property alias model: rules
    // A route the settings root should show (its raw value).
    signal routeRequested(string route)

    objectName: "islandStatusConfigPane"
    spacing: 20

    QivletIslandStatusConfigPaneModel {
        id: rules
        islandState: page.islandState
        onRouteRequested: route => page.routeRequested(route)
    }
    Component.onCompleted: rules.appear()

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        Text {
            objectName: "scaffoldTitle"
            Layout.fillWidth: true
            text: "常驻岛配置"
            textFormat: Text.PlainText
            font: QivletSettingsTheme.pageTitleFont
            color: QivletSettingsTheme.primaryText
        }
        Text {
            Layout.fillWidth: true
            text: "静息态收起胶囊；在预览左下角切换状态，并分别配置左槽、右槽与灯条。"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }

    QivletIslandNotchPreview {
        Layout.fillWidth: true
        model: rules.previewModel
        stateKind: rules.stateKind
        islandWidth: rules.islandWidth
        agentStatus: rules.agentStatus
        sectionTitle: "常驻岛预览"
        onKindPicked: kind => rules.stateKind = kind
    }

    ColumnLayout {
        objectName: "layoutSection"
        Layout.fillWidth: true
        spacing: 16

        Text {
            Layout.leftMargin: 4
            text: "布局"
            textFormat: Text.PlainText
            font: QivletSettingsTheme.sectionTitleFont
            color: QivletSettingsTheme.secondaryText
        }

        SlotGroup {
            objectName: "leftSlotSection"
            caption: "左槽"
            options: rules.leftOptions
            card: leftCard
        }
        SlotGroup {
            objectName: "rightSlotSection"
            caption: "右槽"
            options: rules.rightOptions
            card: rightCard
        }
    }

    QivletSettingsDisclosureSection {
        objectName: "moreAppearanceSection"
        Layout.fillWidth: true
        title: "更多外观"
        subtitle: "灯条、尺寸与高级功能"
        isExpanded: rules.showMoreAppearance
        onToggled: value => rules.showMoreAppearance = value

        ColumnLayout {
            spacing: 20

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "灯条"

                QivletSettingsToggleRow {
                    objectName: "lightStripRow"
                    title: "显示 Agent 灯条"
                    subtitle: "常驻岛底部状态灯效，关闭后胶囊更紧凑"
                    isOn: rules.lightStripEnabled
                    onToggled: value => rules.lightStripEnabled = value
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "尺寸"

                ColumnLayout {
                    objectName: "islandWidthSection"
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: "岛宽度"
                            textFormat: Text.PlainText
                            font: QivletSettingsTheme.rowTitleFont
                            color: QivletSettingsTheme.primaryText
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "islandWidthValue"
                            text: rules.islandWidthText
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(13, Font.DemiBold)
                            color: QivletSettingsTheme.secondaryText
                        }
                    }
                    InspectorSlider {
                        objectName: "islandWidthSlider"
                        from: rules.islandWidthMinimum
                        to: rules.islandWidthMaximum
                        stepSize: rules.islandWidthStep
                        snapMode: T.Slider.SnapAlways
                        value: rules.islandWidth
                        // Every value of a drag is stored and applied, not only its last.
                        onMoved: rules.islandWidth = value
                    }
                    Text {
                        objectName: "islandWidthCaption"
                        Layout.fillWidth: true
                        text: rules.islandWidthCaption
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletSettingsTheme.rowSubtitleFont
                        color: QivletSettingsTheme.tertiaryText
                    }
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "高级功能"

                T.AbstractButton {
                    id: sessionsRow
                    objectName: "agentSessionsRow"
                    Layout.fillWidth: true
                    implicitHeight: sessionsContent.implicitHeight + 24
                    onClicked: rules.openAgentSessions()

                    contentItem: Item {
                        RowLayout {
                            id: sessionsContent
                            anchors.fill: parent
                            anchors.leftMargin: 18
                            anchors.rightMargin: 18
                            anchors.topMargin: 12
                            anchors.bottomMargin: 12
                            spacing: 12

                            QivletSymbol {
                                Layout.preferredWidth: 22
                                name: "list.bullet.rectangle"
                                size: 14
                                font.weight: Font.Medium
                                color: QivletSettingsTheme.secondaryText
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2

                                RowLayout {
                                    spacing: 8
                                    Text {
                                        text: "Agent 会话"
                                        textFormat: Text.PlainText
                                        font: QivletSettingsTheme.rowTitleFont
                                        color: QivletSettingsTheme.primaryText
                                    }
                                    Rectangle {
                                        implicitWidth: badge.implicitWidth + 10
                                        implicitHeight: badge.implicitHeight + 4
                                        radius: height / 2
                                        color: QivletSettingsTheme.controlFill
                                        Text {
                                            id: badge
                                            anchors.centerIn: parent
                                            text: "占位"
                                            textFormat: Text.PlainText
                                            font: QivletUI.systemFont(9, Font.DemiBold)
                                            color: QivletSettingsTheme.tertiaryText
                                        }
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: "会话列表在胶囊中的展示规则（即将推出）"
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
                    }
                }
            }
        }
    }

    Component {
        id: leftCard
        QivletIslandLeftSlotOptionCard {
            isSelected: rules.leftSlot === option
            onClicked: rules.chooseLeftSlot(option)
        }
    }
    Component {
        id: rightCard
        QivletIslandRightSlotOptionCard {
            sessionCount: rules.previewSessionCount
            isSelected: rules.rightSlot === option
            onClicked: rules.chooseRightSlot(option)
        }
    }

    // A slot's caption over its cards, in as many columns of at least 72 as fit.
    component SlotGroup: ColumnLayout {
        id: group
        property string caption
        property var options: []
        property Component card
        readonly property int columns: Math.max(1, Math.floor((width + 10) / (72 + 10)))

        Layout.fillWidth: true
        spacing: 10

        Text {
            Layout.leftMargin: 4
            text: group.caption
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.DemiBold)
            color: QivletSettingsTheme.tertiaryText
        }
        Grid {
            id: grid
            readonly property real cellWidth: (width - (group.columns - 1) * columnSpacing) / group.columns
            Layout.fillWidth: true
            // The width is the layout's to give; the cells follow it.
            Layout.preferredWidth: 72
            columns: group.columns
            columnSpacing: 10
            rowSpacing: 10

            Repeater {
                model: group.options
                delegate: Loader {
                    required property string modelData
                    width: grid.cellWidth
                    sourceComponent: group.card
                    onLoaded: item.option = modelData
                }
            }
        }
    }
}
