import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The user centre's settings page: its four groups one below the other, each a
// disclosure section over the model's group, and on each creation the model's
// showing steps. It does not scroll; the pane puts it in its scroll view.
ColumnLayout {
    id: page

    // The application's keyboard link, as the pane hands it on; the agent link does
    // the Bluetooth hand-over with it.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    // Shows the user centre's account section (signed out, the clean-up asks for it).
    property var openAccountAction: null
    readonly property QivletUserCenterSettingsContentModel model: settingsModel

    spacing: 16

    QivletUserCenterSettingsContentModel {
        id: settingsModel
        agentLink: page.agentLink
        onOpenAccountRequested: if (typeof page.openAccountAction === "function") page.openAccountAction()
    }

    Component.onCompleted: settingsModel.appear()

    QivletUserCenterSettingsContentGroup {
        group: settingsModel.appearanceLanguageGroup

        ColumnLayout {
            objectName: "appearanceLanguageContent"
            spacing: 16

            QivletSettingsCard {
                objectName: "appearanceCard"
                Layout.fillWidth: true
                sectionTitle: "外观"

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    spacing: 10

                    QivletUserCenterSettingsContentSegments {
                        objectName: "appearancePicker"
                        Layout.fillWidth: true
                        Accessible.name: "外观"
                        options: settingsModel.appearanceOptions
                        selection: settingsModel.appearanceMode
                        segmentNamePrefix: "appearanceSegment_"
                        onPicked: value => settingsModel.pickAppearance(value)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: settingsModel.appearanceNote
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletSettingsTheme.rowSubtitleFont
                        color: QivletSettingsTheme.secondaryText
                    }
                }
            }

            QivletSettingsCard {
                objectName: "languageRegionCard"
                Layout.fillWidth: true
                sectionTitle: "语言与地区"

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: "语言"
                            textFormat: Text.PlainText
                            font: QivletSettingsTheme.rowTitleFont
                            color: QivletSettingsTheme.primaryText
                        }
                        VoiceRetentionPicker {
                            objectName: "languagePicker"
                            Layout.preferredWidth: 140
                            Layout.maximumWidth: 140
                            Accessible.name: "语言"
                            choices: settingsModel.languageOptions
                            choiceNamePrefix: "languageChoice_"
                            currentIndex: choices.findIndex(choice => choice.value === settingsModel.language)
                            onActivated: index => settingsModel.pickLanguage(choices[index].value)
                        }
                    }
                    QivletSettingsCardDivider {}
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: "地区"
                            textFormat: Text.PlainText
                            font: QivletSettingsTheme.rowTitleFont
                            color: QivletSettingsTheme.primaryText
                        }
                        VoiceRetentionPicker {
                            objectName: "regionPicker"
                            Layout.preferredWidth: 140
                            Layout.maximumWidth: 140
                            Accessible.name: "地区"
                            choices: settingsModel.regionOptions
                            choiceNamePrefix: "regionChoice_"
                            currentIndex: choices.findIndex(choice => choice.value === settingsModel.region)
                            onActivated: index => settingsModel.pickRegion(choices[index].value)
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "完整界面翻译后续补齐；本版先影响日期/数字等系统格式与后续本地化入口。"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletSettingsTheme.rowSubtitleFont
                        color: QivletSettingsTheme.tertiaryText
                    }
                }
            }
        }
    }

    // The group with its tip under its header: the tip makes room for itself, so it
    // covers no row and no later group takes its clicks. (Its anchor may not sit in
    // a layout: an item carries both.)
    Item {
        objectName: "permissionsTipArea"
        Layout.fillWidth: true
        implicitHeight: permissionsSection.implicitHeight + permissionsTip.bubbleSpace

        QivletUserCenterSettingsContentGroup {
            id: permissionsSection
            width: parent.width
            group: settingsModel.permissionsGroup

            ColumnLayout {
                objectName: "permissionsContent"
                spacing: 16

                QivletSettingsCard {
                    objectName: "permissionsCard"
                    Layout.fillWidth: true
                    sectionTitle: "系统权限"

                    Repeater {
                        model: settingsModel.permissionRows
                        delegate: ColumnLayout {
                            id: permission
                            required property var modelData
                            objectName: "permissionRow_" + modelData.permission
                            Layout.fillWidth: true
                            spacing: 0

                            RowLayout {
                                Layout.fillWidth: true
                                Layout.leftMargin: 18
                                Layout.rightMargin: 18
                                Layout.topMargin: 12
                                Layout.bottomMargin: 12
                                spacing: 8

                                Rectangle {
                                    objectName: "permissionDot"
                                    implicitWidth: 8
                                    implicitHeight: 8
                                    radius: 4
                                    color: permission.modelData.granted ? QivletSystemColors.green : QivletSystemColors.orange
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: permission.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: QivletSettingsTheme.rowTitleFont
                                    color: QivletSettingsTheme.primaryText
                                }
                                Text {
                                    objectName: "permissionBadge"
                                    text: permission.modelData.badge
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(12, Font.Medium)
                                    color: QivletSettingsTheme.secondaryText
                                }
                                QivletSecondaryButton {
                                    objectName: "permissionAction_" + permission.modelData.permission
                                    visible: permission.modelData.actionTitle.length > 0
                                    text: permission.modelData.actionTitle
                                    onClicked: settingsModel.actOnPermission(permission.modelData.permission)
                                }
                            }
                            QivletSettingsCardDivider {}
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        Layout.topMargin: 12
                        Layout.bottomMargin: 12

                        QivletSecondaryButton {
                            objectName: "recheckPermissionsButton"
                            text: "重新检查权限"
                            onClicked: settingsModel.recheckPermissions()
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                    }
                    Text {
                        objectName: "recheckPermissionsResult"
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        Layout.bottomMargin: 12
                        visible: text.length > 0
                        text: settingsModel.recheckResult
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletUI.systemFont(12)
                        color: QivletSettingsTheme.secondaryText
                    }
                }

                QivletSettingsCard {
                    objectName: "privacyCard"
                    Layout.fillWidth: true
                    sectionTitle: "隐私"

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        Layout.topMargin: 14
                        Layout.bottomMargin: 14
                        spacing: 12

                        QivletSymbol {
                            Layout.alignment: Qt.AlignTop
                            name: "lock.fill"
                            size: 13
                            color: QivletSettingsTheme.secondaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            text: "您的语音口述是私密的，零数据保留。它们仅存储在您的设备上，无法从其他地方访问。"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QivletSettingsTheme.rowSubtitleFont
                            color: QivletSettingsTheme.secondaryText
                        }
                    }
                }
            }
        }

        Item {
            y: permissionsSection.height
            width: parent.width
            height: permissionsTip.bubbleSpace

            FeatureCoachTipAnchor {
                id: permissionsTip
                objectName: "permissionsTip"
                tipId: "tip.usercenter.permissions"
                isActive: settingsModel.permissionsTipActive
                alignment: Qt.AlignTop | Qt.AlignRight
                enablePrimaryAction: true
            }
        }
    }

    QivletUserCenterSettingsContentGroup {
        group: settingsModel.servicesGroup

        ColumnLayout {
            objectName: "servicesContent"
            spacing: 16

            QivletSettingsCard {
                objectName: "agentAccessCard"
                Layout.fillWidth: true
                sectionTitle: "Agent 接入"

                QivletUserCenterSettingsContentAgentKey {
                    page: settingsModel
                }
            }

            QivletSettingsCard {
                objectName: "qivTypeCard"
                Layout.fillWidth: true
                sectionTitle: "QivType"

                QivletSettingsToggleRow {
                    id: cleanupToggle
                    objectName: "qivTypeToggleRow"
                    title: "启用 QivType 云端整理"
                    subtitle: "语音转写完成后先经云端整理再粘贴；失败时回退原始转写。"
                    isOn: settingsModel.cleanupEnabled
                    onToggled: value => {
                        settingsModel.setCleanupEnabled(value)
                        // The row wrote isOn itself: back to the client's state, so a refusal springs back.
                        cleanupToggle.isOn = Qt.binding(() => settingsModel.cleanupEnabled)
                    }
                }
                QivletSettingsCardDivider {}
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 8

                    Text {
                        objectName: "qivTypeStatusLine"
                        Layout.fillWidth: true
                        text: settingsModel.cleanupStatus
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletSettingsTheme.rowSubtitleFont
                        color: QivletSettingsTheme.secondaryText
                    }
                    Text {
                        objectName: "qivTypeQuotaLine"
                        Layout.fillWidth: true
                        text: settingsModel.cleanupQuota
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletUI.systemFont(11)
                        color: QivletSettingsTheme.tertiaryText
                    }
                    T.AbstractButton {
                        id: signInButton
                        objectName: "qivTypeSignInButton"
                        visible: !settingsModel.isLoggedIn
                        Layout.topMargin: 4
                        text: "去账户登录"
                        implicitWidth: implicitContentWidth
                        implicitHeight: implicitContentHeight
                        onClicked: settingsModel.openAccount()
                        contentItem: Row {
                            spacing: 6
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: signInButton.text
                                textFormat: Text.PlainText
                                font: QivletSettingsTheme.rowTitleFont
                                color: QivletSettingsTheme.accentBlue
                            }
                            QivletSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.right"
                                size: 11
                                font.weight: Font.DemiBold
                                color: QivletSettingsTheme.accentBlue
                            }
                        }
                    }
                }
            }
        }
    }

    QivletUserCenterSettingsContentGroup {
        group: settingsModel.deviceLinkageGroup

        QivletSettingsCard {
            objectName: "bluetoothOwnerCard"
            sectionTitle: "蓝牙占用方"

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 10

                QivletUserCenterSettingsContentSegments {
                    objectName: "bluetoothOwnerPicker"
                    Layout.fillWidth: true
                    Accessible.name: "连接方"
                    options: settingsModel.ownerOptions
                    selection: settingsModel.owner
                    segmentNamePrefix: "bluetoothOwnerSegment_"
                    onPicked: value => settingsModel.selectOwner(value)
                }
                Text {
                    objectName: "bluetoothOwnerDescription"
                    Layout.fillWidth: true
                    text: settingsModel.ownerDescription
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }
    }
}
