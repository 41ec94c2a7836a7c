import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The OLED pet's island settings: the information lines, size, animation and its
// per-status table, and the on-screen island's custom GIF; a link to the agent
// settings, where the skin and glyphs are. Every control writes through the model at
// once; the model reloads on each showing. The file dialog only hands the chosen file
// to the model; a cancel calls nothing.
ColumnLayout {
    id: editor

    property QivletOledPetIslandSettingsEditorModel model: QivletOledPetIslandSettingsEditorModel {}

    objectName: "oledPetIslandSettingsEditor"
    spacing: 16
    onVisibleChanged: if (visible) model.appeared()

    Text {
        Layout.fillWidth: true
        text: "配置展开岛 Pet 的信息层、尺寸、动画与软件岛 GIF。皮肤与状态图标请到 Agent · 设置。"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletSettingsTheme.rowSubtitleFont
        color: QivletSettingsTheme.secondaryText
    }

    T.AbstractButton {
        id: link
        objectName: "oledPetAgentLink"
        Layout.fillWidth: true
        leftPadding: 18
        rightPadding: 18
        topPadding: 12
        bottomPadding: 12
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        Accessible.name: "去 Agent · 设置改外观（皮肤 / 图标）"
        onClicked: editor.model.openAgentSettings()

        background: Rectangle {
            radius: 10
            color: QivletSettingsTheme.controlFill
        }
        contentItem: RowLayout {
            opacity: link.down ? 0.6 : 1
            Text {
                Layout.fillWidth: true
                text: "去 Agent · 设置改外观（皮肤 / 图标）"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.accentBlue
            }
            QivletSymbol {
                name: "arrow.right"
                size: 11
                font.weight: Font.DemiBold
                color: QivletSettingsTheme.accentBlue
            }
        }
    }

    Text {
        objectName: "oledPetMessage"
        Layout.fillWidth: true
        visible: editor.model.hasStatusMessage
        text: editor.model.statusMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.systemFont(12, Font.Medium)
        color: QivletSettingsTheme.accentBlue
    }

    QivletSettingsCard {
        objectName: "oledPetLayoutCard"
        Layout.fillWidth: true
        sectionTitle: "信息层"

        QivletSettingsToggleRow {
            id: statusLabelRow
            objectName: "oledPetStatusLabelRow"
            title: "显示状态名"
            isOn: editor.model.showsStatusLabel
            onToggled: value => {
                editor.model.showsStatusLabel = value
                statusLabelRow.isOn = Qt.binding(() => editor.model.showsStatusLabel)
            }
        }
        QivletSettingsCardDivider {}
        QivletSettingsToggleRow {
            id: taskTitleRow
            objectName: "oledPetTaskTitleRow"
            title: "显示任务标题"
            isOn: editor.model.showsTaskTitle
            onToggled: value => {
                editor.model.showsTaskTitle = value
                taskTitleRow.isOn = Qt.binding(() => editor.model.showsTaskTitle)
            }
        }
        QivletSettingsCardDivider {}
        QivletSettingsToggleRow {
            id: progressRow
            objectName: "oledPetProgressRow"
            title: "显示进度条"
            isOn: editor.model.showsProgress
            onToggled: value => {
                editor.model.showsProgress = value
                progressRow.isOn = Qt.binding(() => editor.model.showsProgress)
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "尺寸"

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            RowTitle { text: "Pet 尺寸" }
            Item { Layout.fillWidth: true }
            QivletUserCenterSettingsContentSegments {
                objectName: "oledPetSizePicker"
                Layout.preferredWidth: 200
                Layout.maximumWidth: 200
                Accessible.name: "Pet 尺寸"
                options: editor.model.sizeChoices
                selection: editor.model.petSize
                segmentNamePrefix: "petSize_"
                onPicked: value => editor.model.choosePetSize(value)
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "动画"

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            RowTitle { text: "样式" }
            Item { Layout.fillWidth: true }
            VoiceRetentionPicker {
                objectName: "oledPetStylePicker"
                Layout.preferredWidth: 100
                Layout.maximumWidth: 100
                Accessible.name: "样式"
                choices: editor.model.styleChoices
                choiceNamePrefix: "petStyle_"
                currentIndex: choices.findIndex(choice => choice.value === editor.model.animationStyle)
                onActivated: index => editor.model.chooseAnimationStyle(choices[index].value)
            }
        }
        QivletSettingsCardDivider {}
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            RowTitle { text: "速度" }
            Item { Layout.fillWidth: true }
            QivletUserCenterSettingsContentSegments {
                objectName: "oledPetSpeedPicker"
                Layout.preferredWidth: 200
                Layout.maximumWidth: 200
                Accessible.name: "速度"
                options: editor.model.speedChoices
                selection: editor.model.animationSpeed
                segmentNamePrefix: "petSpeed_"
                onPicked: value => editor.model.chooseAnimationSpeed(value)
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "高级 · 按状态动画覆盖"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 8

            // The label is drawn by the content alone, so the control stays the same one
            // for a walk through the page whichever way it is open.
            T.AbstractButton {
                id: disclosure
                objectName: "oledPetAdvancedToggle"
                Layout.fillWidth: true
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                Accessible.name: editor.model.advancedLabel
                onClicked: editor.model.showAdvanced = !editor.model.showAdvanced

                contentItem: RowLayout {
                    spacing: 8
                    opacity: disclosure.down ? 0.6 : 1
                    QivletSymbol {
                        name: "chevron.right"
                        size: 10
                        font.weight: Font.DemiBold
                        color: QivletSettingsTheme.tertiaryText
                        rotation: editor.model.showAdvanced ? 90 : 0
                    }
                    RowTitle {
                        Layout.fillWidth: true
                        text: editor.model.advancedLabel
                    }
                }
            }

            ColumnLayout {
                objectName: "oledPetStatusTable"
                Layout.fillWidth: true
                visible: editor.model.showAdvanced
                spacing: 0

                Repeater {
                    model: editor.model.statuses
                    delegate: ColumnLayout {
                        id: statusRow
                        required property string modelData
                        required property int index
                        readonly property var row: editor.model.statusRows[index]
                        Layout.fillWidth: true
                        spacing: 0

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: 18
                            Layout.rightMargin: 18
                            Layout.topMargin: 8
                            Layout.bottomMargin: 8
                            Text {
                                text: statusRow.row.title
                                textFormat: Text.PlainText
                                font: QivletUI.systemFont(12, Font.DemiBold)
                                color: QivletSettingsTheme.secondaryText
                            }
                            Item { Layout.fillWidth: true }
                            VoiceRetentionPicker {
                                objectName: "oledPetStatusStyle_" + statusRow.modelData
                                Layout.preferredWidth: 110
                                Layout.maximumWidth: 110
                                Accessible.name: "动画"
                                choices: editor.model.statusStyleChoices
                                choiceNamePrefix: "statusStyle_"
                                currentIndex: choices.findIndex(choice => choice.value === statusRow.row.style)
                                onActivated: index => editor.model.chooseStatusStyle(statusRow.modelData, choices[index].value)
                            }
                        }
                        QivletSettingsCardDivider { visible: statusRow.index < editor.model.statuses.length - 1 }
                    }
                }
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "自定义素材（软件岛）"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 10

            Text {
                objectName: "oledPetAssetStatus"
                Layout.fillWidth: true
                text: editor.model.assetStatusText
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
            RowLayout {
                spacing: 10
                QivletPrimaryButton {
                    objectName: "oledPetPickGIF"
                    text: "选择 GIF…"
                    onClicked: gifDialog.open()
                }
                QivletSecondaryButton {
                    objectName: "oledPetClearGIF"
                    text: "清除"
                    enabled: editor.model.canClearAsset
                    onClicked: editor.model.clearCustomGIF()
                }
            }
        }
    }

    QivletSecondaryButton {
        objectName: "oledPetReset"
        text: "重置岛侧设置"
        onClicked: editor.model.reset()
    }

    FileDialog {
        id: gifDialog
        objectName: "oledPetGIFDialog"
        title: "选择 GIF"
        fileMode: FileDialog.OpenFile
        nameFilters: editor.model.gifNameFilters
        currentFolder: FileDialogStartFolder.folder
        onAccepted: {
            // Taken first: a new start folder resets the panel's selection.
            const picked = selectedFile
            editor.model.pickCustomGIF(picked)
            FileDialogStartFolder.rememberFile(picked)
        }
    }

    component RowTitle: Text {
        textFormat: Text.PlainText
        font: QivletSettingsTheme.rowTitleFont
        color: QivletSettingsTheme.primaryText
    }
}
