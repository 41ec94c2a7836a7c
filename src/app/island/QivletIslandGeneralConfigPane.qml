import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The island tab's section "通用": application-level options (login, task bar
// entry, display, sound, language, notifications) and links to the preview pages.
// It has no frame: the root page lays it out under the section picker. Everything
// it shows and does is its model's; the sound switch is the island tab's.
ColumnLayout {
    id: pane

    property QivletIslandGeneralConfigPaneModel model: QivletIslandGeneralConfigPaneModel {}
    // The island tab's model, whose soundOn the sound switch shows and sets.
    property QtObject soundSwitch: null
    // A link row asks for a route (its raw value).
    signal routeSelected(string route)

    objectName: "islandGeneralPane"
    spacing: 20

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            Layout.fillWidth: true
            text: "通用"
            textFormat: Text.PlainText
            font: QivletSettingsTheme.pageTitleFont
            color: QivletSettingsTheme.primaryText
        }
        Text {
            Layout.fillWidth: true
            text: QivletWording.text("islandGeneralSubtitle")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }

    QivletSettingsCard {
        objectName: "systemSection"
        Layout.fillWidth: true
        sectionTitle: "系统"

        QivletSettingsToggleRow {
            id: loginRow
            objectName: "openAtLoginRow"
            title: "登录时打开"
            isOn: pane.model.openAtLogin
            onToggled: value => {
                pane.model.openAtLogin = value
                loginRow.isOn = Qt.binding(() => pane.model.openAtLogin)
            }
        }
        QivletSettingsCardDivider {}
        QivletSettingsToggleRow {
            id: dockRow
            objectName: "showInDockRow"
            title: QivletWording.text("islandShowInDock")
            isOn: pane.model.showInDock
            onToggled: value => {
                pane.model.showInDock = value
                dockRow.isOn = Qt.binding(() => pane.model.showInDock)
            }
        }
        QivletSettingsCardDivider {}
        QivletSettingsMenuRow {
            id: displayRow
            objectName: "displayRow"
            title: "显示器"
            selectionTitle: pane.model.displayTitle
        }
    }

    QivletSettingsCard {
        objectName: "soundPrimarySection"
        Layout.fillWidth: true
        sectionTitle: "声音"

        QivletSettingsToggleRow {
            id: soundRow
            objectName: "islandSoundRow"
            title: "展开/收起音效"
            isOn: pane.soundSwitch ? pane.soundSwitch.soundOn : false
            onToggled: value => {
                if (pane.soundSwitch)
                    pane.soundSwitch.soundOn = value
                soundRow.isOn = Qt.binding(() => pane.soundSwitch ? pane.soundSwitch.soundOn : false)
            }
        }
    }

    QivletSettingsDisclosureSection {
        objectName: "moreGeneralSection"
        Layout.fillWidth: true
        title: "更多通用"
        subtitle: "语言、更多声音、通知与高级功能"
        isExpanded: pane.model.showMoreGeneral
        onToggled: value => pane.model.showMoreGeneral = value

        ColumnLayout {
            spacing: 16

            QivletSettingsCard {
                objectName: "languageSection"
                Layout.fillWidth: true
                sectionTitle: "语言"

                QivletSettingsMenuRow {
                    id: languageRow
                    objectName: "languageRow"
                    title: "语言"
                    selectionTitle: pane.model.languageTitle
                }
                Instantiator {
                    model: pane.model.languageTitles
                    delegate: MenuItem {
                        required property string modelData
                        required property int index
                        text: modelData
                        onTriggered: pane.model.chooseLanguage(index)
                    }
                    onObjectAdded: (index, object) => languageRow.insertItem(index, object)
                    onObjectRemoved: (index, object) => languageRow.removeItem(object)
                }
            }

            QivletSettingsCard {
                objectName: "soundMoreSection"
                Layout.fillWidth: true
                sectionTitle: "更多声音"

                Repeater {
                    model: pane.model.soundLinks
                    delegate: linkEntry
                }
            }

            QivletSettingsCard {
                objectName: "notificationSection"
                Layout.fillWidth: true
                sectionTitle: "通知与回复"

                QivletSettingsToggleRow {
                    id: replyRow
                    objectName: "replyInCompletionCardRow"
                    title: "在完成卡片中回复"
                    isOn: pane.model.replyInCompletionCard
                    onToggled: value => {
                        pane.model.replyInCompletionCard = value
                        replyRow.isOn = Qt.binding(() => pane.model.replyInCompletionCard)
                    }
                }
                QivletSettingsCardDivider {}
                QivletSettingsToggleRow {
                    id: suppressRow
                    objectName: "suppressForegroundNotificationsRow"
                    title: "前台会话不弹出通知"
                    isOn: pane.model.suppressForegroundNotifications
                    onToggled: value => {
                        pane.model.suppressForegroundNotifications = value
                        suppressRow.isOn = Qt.binding(() => pane.model.suppressForegroundNotifications)
                    }
                }
            }

            QivletSettingsCard {
                objectName: "placeholderSection"
                Layout.fillWidth: true
                sectionTitle: "高级功能"

                Repeater {
                    model: pane.model.advancedLinks
                    delegate: linkEntry
                }
            }
        }
    }

    Instantiator {
        model: pane.model.displayTitles
        delegate: MenuItem {
            required property string modelData
            required property int index
            text: modelData
            onTriggered: pane.model.chooseDisplay(index)
        }
        onObjectAdded: (index, object) => displayRow.insertItem(index, object)
        onObjectRemoved: (index, object) => displayRow.removeItem(object)
    }

    // A link to a preview page, under a divider unless it is the card's first row:
    // the title with the badge "占位", the subtitle and a chevron.
    Component {
        id: linkEntry
        ColumnLayout {
            id: entry
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0

            QivletSettingsCardDivider { visible: entry.index > 0 }

            T.AbstractButton {
                id: link
                objectName: "linkRow_" + entry.modelData.route
                Layout.fillWidth: true
                leftPadding: 18
                rightPadding: 18
                topPadding: 12
                bottomPadding: 12
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: pane.routeSelected(entry.modelData.route)

                contentItem: RowLayout {
                    spacing: 12
                    opacity: link.down ? 0.6 : 1

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3

                        RowLayout {
                            spacing: 8
                            Text {
                                text: entry.modelData.title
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
                            visible: text.length > 0
                            text: entry.modelData.subtitle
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
