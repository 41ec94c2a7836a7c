import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI
import NimboBar

// The expanded-island section of the island tab: the panel's live preview, the way to
// the component library, skins announced for later, and "交互与更多" with the hover
// switches and delay, the shared width (shown only) and the display page's
// placeholder link. Every value is
// the island's stored setting, through the model; the route is the settings root's,
// asked for with routeRequested.
ColumnLayout {
    id: page

    // The application's island state (NimboBarState).
    property NimboBarState islandState: null
    // Kept, not shown.
    property string brandName
    readonly property alias model: rules
    // A route the settings root should show (its raw value).
    signal routeRequested(string route)

    objectName: "islandBehaviorConfigPane"
    spacing: 20

    QivletIslandBehaviorConfigPaneModel {
        id: rules
        islandState: page.islandState
        onRouteRequested: route => page.routeRequested(route)
    }
    Component.onCompleted: rules.appeared()

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        Text {
            objectName: "scaffoldTitle"
            Layout.fillWidth: true
            text: "展开岛配置"
            textFormat: Text.PlainText
            font: QivletSettingsTheme.pageTitleFont
            color: QivletSettingsTheme.primaryText
        }
        Text {
            Layout.fillWidth: true
            text: "悬停后的展开面板：模块、交互与个性化。系统级选项请到「通用」。"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }

    QivletIslandExpandedPreview {
        Layout.fillWidth: true
        islandState: page.islandState
        islandWidth: rules.islandWidth
        sectionTitle: "展开岛预览"
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "模块"

        T.AbstractButton {
            objectName: "componentLibraryRow"
            Layout.fillWidth: true
            implicitHeight: libraryContent.implicitHeight + 28
            onClicked: rules.openComponentLibrary()

            contentItem: Item {
                RowLayout {
                    id: libraryContent
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    anchors.topMargin: 14
                    anchors.bottomMargin: 14
                    spacing: 12

                    QivletSymbol {
                        Layout.preferredWidth: 22
                        name: "square.stack.3d.up"
                        size: 16
                        font.weight: Font.Medium
                        color: QivletSettingsTheme.accentBlue
                    }
                    RowText {
                        title: "组件库"
                        subtitle: "管理灯带、OLED、四键、底座等模块显隐与顺序"
                    }
                    Chevron {}
                }
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "个性化"

        // Announced only: nothing answers a click.
        Item {
            objectName: "skinRow"
            Layout.fillWidth: true
            implicitHeight: skinContent.implicitHeight + 28
            opacity: 0.72
            Accessible.role: Accessible.StaticText
            Accessible.name: "焕肤，即将推出"

            RowLayout {
                id: skinContent
                anchors.fill: parent
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.topMargin: 14
                anchors.bottomMargin: 14
                spacing: 12

                QivletSymbol {
                    Layout.preferredWidth: 22
                    name: "paintpalette.fill"
                    size: 16
                    font.weight: Font.Medium
                    color: QivletSettingsTheme.secondaryText
                }
                RowText {
                    title: "焕肤"
                    badge: "即将推出"
                    badgeSize: 10
                    subtitle: "更换机身材质、灯效主题与键帽风格"
                }
                QivletSymbol {
                    name: "lock.fill"
                    size: 11
                    font.weight: Font.DemiBold
                    color: QivletSettingsTheme.tertiaryText
                }
            }
        }
    }

    QivletSettingsDisclosureSection {
        objectName: "moreInteractionSection"
        Layout.fillWidth: true
        title: "交互与更多"
        subtitle: "悬停、尺寸与高级功能"
        isExpanded: rules.showMoreInteraction
        onToggled: value => rules.showMoreInteraction = value

        ColumnLayout {
            spacing: 20

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "交互"

                QivletSettingsToggleRow {
                    objectName: "hoverExpandSwitchRow"
                    title: "悬停时展开"
                    isOn: rules.hoverExpandEnabled
                    onToggled: value => rules.hoverExpandEnabled = value
                }
                QivletSettingsCardDivider {}
                QivletSettingsToggleRow {
                    objectName: "autoCollapseSwitchRow"
                    title: "鼠标离开时自动收起"
                    isOn: rules.autoCollapseOnLeave
                    onToggled: value => rules.autoCollapseOnLeave = value
                }
                QivletSettingsCardDivider {}
                QivletSettingsToggleRow {
                    objectName: "hapticFeedbackSwitchRow"
                    title: "悬停时震动反馈"
                    isOn: rules.hapticFeedbackEnabled
                    onToggled: value => rules.hapticFeedbackEnabled = value
                }
                QivletSettingsCardDivider {}
                ColumnLayout {
                    objectName: "hoverDelaySection"
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: "悬停展开延迟"
                            textFormat: Text.PlainText
                            font: QivletSettingsTheme.rowTitleFont
                            color: QivletSettingsTheme.primaryText
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "hoverDelayValue"
                            text: rules.delayText
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(13, Font.DemiBold)
                            color: QivletSettingsTheme.secondaryText
                        }
                    }
                    InspectorSlider {
                        objectName: "hoverDelaySlider"
                        from: rules.delayMinimum
                        to: rules.delayMaximum
                        stepSize: rules.delayStep
                        snapMode: T.Slider.SnapAlways
                        value: rules.hoverExpandDelayMs
                        onMoved: rules.hoverExpandDelayMs = value
                    }
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "尺寸"

                RowLayout {
                    objectName: "islandWidthHint"
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    spacing: 12

                    RowText {
                        title: "岛宽度"
                        subtitle: "与常驻岛共用，请在「常驻岛」中调整"
                    }
                    Text {
                        objectName: "behaviorWidthValue"
                        text: rules.widthText
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(13, Font.DemiBold)
                        color: QivletSettingsTheme.secondaryText
                    }
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "高级功能"

                T.AbstractButton {
                    objectName: "displayLinkRow"
                    Layout.fillWidth: true
                    implicitHeight: displayContent.implicitHeight + 24
                    onClicked: rules.openDisplay()

                    contentItem: Item {
                        RowLayout {
                            id: displayContent
                            anchors.fill: parent
                            anchors.leftMargin: 18
                            anchors.rightMargin: 18
                            anchors.topMargin: 12
                            anchors.bottomMargin: 12
                            spacing: 12

                            RowText {
                                title: "显示与布局"
                                badge: "占位"
                                subtitle: "展开面板信息密度等（占位）"
                            }
                            Chevron {}
                        }
                    }
                }
            }
        }
    }

    // A row's title, with its optional badge, over its subtitle; it takes the row's
    // free width.
    component RowText: ColumnLayout {
        id: rowText
        property string title
        property string badge
        property int badgeSize: 9
        property string subtitle

        Layout.fillWidth: true
        spacing: 3

        RowLayout {
            spacing: 8
            Text {
                text: rowText.title
                textFormat: Text.PlainText
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Rectangle {
                visible: rowText.badge.length > 0
                implicitWidth: badgeText.implicitWidth + (rowText.badgeSize > 9 ? 12 : 10)
                implicitHeight: badgeText.implicitHeight + 4
                radius: height / 2
                color: QivletSettingsTheme.controlFill
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: rowText.badge
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(rowText.badgeSize, Font.DemiBold)
                    color: QivletSettingsTheme.tertiaryText
                }
            }
        }
        Text {
            Layout.fillWidth: true
            text: rowText.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }

    component Chevron: QivletSymbol {
        name: "chevron.right"
        size: 11
        font.weight: Font.DemiBold
        color: QivletSettingsTheme.tertiaryText
    }
}
