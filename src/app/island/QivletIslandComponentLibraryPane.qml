import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI
import NimboBar

// The island tab's page "组件库": the expanded island's enabled modules in panel
// order, each moved by its arrows or switched off, and below them the disabled ones,
// switched on. The pet and key pad rows lead to their pages. Every list and text is
// the model's; the switches show what the settings hold, so a refused one springs
// back. The library's tip lies over the frame, in the plain item around both.
Item {
    id: page

    // The application's island state (NimboBarState).
    property NimboBarState islandState: null
    property string brandName
    // The frame's back action.
    property var backAction: null
    readonly property alias model: rules
    // A route the settings root should show (its raw value).
    signal routeRequested(string route)

    objectName: "componentLibraryPane"
    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    QivletIslandComponentLibraryPaneModel {
        id: rules
        islandState: page.islandState
        onRouteRequested: route => page.routeRequested(route)
    }
    Component.onCompleted: rules.appeared()

    QivletWrappedSettingsPane {
        id: frame
        anchors.fill: parent
        title: "组件库"
        brandName: page.brandName
        backAction: page.backAction

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 20

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                Text {
                    Layout.fillWidth: true
                    text: "展开岛模块"
                    textFormat: Text.PlainText
                    font: QivletSettingsTheme.sectionTitleFont
                    color: QivletSettingsTheme.secondaryText
                }
                Text {
                    Layout.fillWidth: true
                    text: "组件库只影响悬停展开后的面板；常驻岛左/右槽请在「常驻岛」分段中设置。四键与 OLED Pet 可点进进一步配置；皮肤与图标在 Agent · 设置。"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.tertiaryText
                }
            }

            Text {
                objectName: "libraryStatusMessage"
                visible: rules.statusMessage.length > 0
                Layout.fillWidth: true
                text: rules.statusMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(12, Font.Medium)
                color: QivletSettingsTheme.accentBlue
            }

            ModuleSection {
                objectName: "enabledModulesSection"
                label: "已启用 · 可调整顺序"

                Repeater {
                    model: rules.enabledModules
                    delegate: ColumnLayout {
                        id: entry
                        required property var modelData
                        required property int index
                        objectName: "enabledModule_" + modelData.module
                        Layout.fillWidth: true
                        spacing: 0

                        QivletSettingsCardDivider { visible: entry.index > 0 }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: 18
                            Layout.rightMargin: 18
                            Layout.topMargin: 10
                            Layout.bottomMargin: 10
                            spacing: 10

                            ColumnLayout {
                                Layout.preferredWidth: 18
                                Layout.alignment: Qt.AlignVCenter
                                spacing: 2

                                MoveButton {
                                    objectName: "moveUp"
                                    symbol: "chevron.up"
                                    enabled: entry.modelData.canMoveUp
                                    onClicked: rules.move(entry.modelData.module, -1)
                                }
                                QivletSymbol {
                                    Layout.alignment: Qt.AlignHCenter
                                    name: "line.3.horizontal"
                                    size: 11
                                    font.weight: Font.DemiBold
                                    color: QivletSettingsTheme.tertiaryText
                                }
                                MoveButton {
                                    objectName: "moveDown"
                                    symbol: "chevron.down"
                                    enabled: entry.modelData.canMoveDown
                                    onClicked: rules.move(entry.modelData.module, 1)
                                }
                            }

                            T.AbstractButton {
                                id: moduleButton
                                objectName: "moduleButton_" + entry.modelData.module
                                Layout.fillWidth: true
                                implicitHeight: moduleContent.implicitHeight
                                enabled: entry.modelData.hasDestination
                                onClicked: rules.open(entry.modelData.module)

                                // The whole label, its empty space included, takes the click.
                                contentItem: Item {
                                    RowLayout {
                                        id: moduleContent
                                        anchors.fill: parent
                                        spacing: 10

                                        ModuleIcon {
                                            name: entry.modelData.systemImage
                                            color: QivletSettingsTheme.secondaryText
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 3

                                            RowLayout {
                                                spacing: 6
                                                Text {
                                                    text: entry.modelData.title
                                                    textFormat: Text.PlainText
                                                    font: QivletSettingsTheme.rowTitleFont
                                                    color: QivletSettingsTheme.primaryText
                                                }
                                                Rectangle {
                                                    objectName: "moduleBadge"
                                                    visible: entry.modelData.badge.length > 0
                                                    implicitWidth: badgeText.implicitWidth + 10
                                                    implicitHeight: badgeText.implicitHeight + 4
                                                    radius: height / 2
                                                    color: QivletUI.withOpacity(QivletSystemColors.orange, 0.15)
                                                    Text {
                                                        id: badgeText
                                                        anchors.centerIn: parent
                                                        text: entry.modelData.badge
                                                        textFormat: Text.PlainText
                                                        font: QivletUI.systemFont(9, Font.DemiBold)
                                                        color: QivletUI.withOpacity(QivletSystemColors.orange, 0.95)
                                                    }
                                                }
                                            }
                                            Text {
                                                objectName: "moduleSubtitle"
                                                Layout.fillWidth: true
                                                text: entry.modelData.subtitle
                                                textFormat: Text.PlainText
                                                wrapMode: Text.Wrap
                                                font: QivletSettingsTheme.rowSubtitleFont
                                                color: QivletSettingsTheme.secondaryText
                                            }
                                        }
                                        QivletSymbol {
                                            objectName: "moduleChevron"
                                            visible: entry.modelData.hasDestination
                                            name: "chevron.right"
                                            size: 11
                                            font.weight: Font.DemiBold
                                            color: QivletSettingsTheme.tertiaryText
                                        }
                                    }
                                }
                            }

                            QivletSettingsSwitch {
                                objectName: "moduleSwitch"
                                small: true
                                isOn: true
                                enabled: entry.modelData.canDisable
                                onMoved: value => rules.applyEnable(entry.modelData.module, value)
                            }
                        }
                    }
                }
            }

            ModuleSection {
                objectName: "disabledModulesSection"
                label: "未启用"

                Text {
                    objectName: "allModulesEnabled"
                    visible: rules.disabledModules.length === 0
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    text: "所有展开岛模块均已启用"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.tertiaryText
                }
                Repeater {
                    model: rules.disabledModules
                    delegate: ColumnLayout {
                        id: disabledEntry
                        required property var modelData
                        required property int index
                        objectName: "disabledModule_" + modelData.module
                        Layout.fillWidth: true
                        spacing: 0

                        QivletSettingsCardDivider { visible: disabledEntry.index > 0 }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: 18
                            Layout.rightMargin: 18
                            Layout.topMargin: 12
                            Layout.bottomMargin: 12
                            spacing: 12

                            ModuleIcon {
                                name: disabledEntry.modelData.systemImage
                                color: QivletSettingsTheme.tertiaryText
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 3
                                Text {
                                    text: disabledEntry.modelData.title
                                    textFormat: Text.PlainText
                                    font: QivletSettingsTheme.rowTitleFont
                                    color: QivletSettingsTheme.secondaryText
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: disabledEntry.modelData.detail
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: QivletSettingsTheme.rowSubtitleFont
                                    color: QivletSettingsTheme.tertiaryText
                                }
                            }
                            QivletSettingsSwitch {
                                objectName: "moduleSwitch"
                                small: true
                                isOn: false
                                onMoved: value => rules.applyEnable(disabledEntry.modelData.module, value)
                            }
                        }
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                text: "OLED Pet 为展开岛核心模块，不可关闭。点进可配置信息层、尺寸、动画与 GIF；皮肤与图标在 Agent · 设置。"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.caption
                color: QivletSettingsTheme.tertiaryText
            }
        }
    }

    FeatureCoachTipAnchor {
        tipId: "tip.island.library"
        isActive: true
        alignment: Qt.AlignTop | Qt.AlignRight
        enablePrimaryAction: true
    }

    // A label over a card of rows.
    component ModuleSection: ColumnLayout {
        id: section
        property string label
        default property alias rows: card.content

        Layout.fillWidth: true
        spacing: 10

        Text {
            Layout.leftMargin: 4
            text: section.label
            textFormat: Text.PlainText
            font: QivletSettingsTheme.sectionTitleFont
            color: QivletSettingsTheme.secondaryText
        }
        QivletSettingsCard {
            id: card
            Layout.fillWidth: true
        }
    }

    component ModuleIcon: QivletSymbol {
        Layout.preferredWidth: 22
        horizontalAlignment: Text.AlignHCenter
        size: 14
        font.weight: Font.Medium
    }

    component MoveButton: T.AbstractButton {
        id: move
        property string symbol
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 18
        implicitHeight: 14
        contentItem: QivletSymbol {
            name: move.symbol
            size: 9
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: move.enabled ? QivletSettingsTheme.secondaryText : QivletSettingsTheme.tertiaryText
        }
    }
}
