import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The pet appearance editor: the skin and the per-status glyphs, over a preview of
// the pet that a tap moves to the next status. A reusable block without a frame:
// its host lays it out under its own heading and hands it the island's task title.
// Every change is its model's, written at once; the model reloads on each showing.
ColumnLayout {
    id: editor

    property string agentTaskTitle
    property QivletPetAppearanceEditorModel model: QivletPetAppearanceEditorModel {
        agentTaskTitle: editor.agentTaskTitle
    }

    objectName: "petAppearanceEditor"
    spacing: 16
    onVisibleChanged: if (visible) model.appeared()

    Text {
        Layout.fillWidth: true
        text: "选择极简圆点（默认）或状态 emoji，并可自定义各状态图标。动画、尺寸、信息层与 GIF 请到灵动岛 · 组件库 · OLED Pet。"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletSettingsTheme.rowSubtitleFont
        color: QivletSettingsTheme.secondaryText
    }

    Text {
        objectName: "petAppearanceMessage"
        Layout.fillWidth: true
        visible: editor.model.hasStatusMessage
        text: editor.model.statusMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.systemFont(12, Font.Medium)
        color: QivletSettingsTheme.accentBlue
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "预览"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12

            RowLayout {
                spacing: 10
                Text {
                    text: "预览状态"
                    textFormat: Text.PlainText
                    font: QivletSettingsTheme.rowTitleFont
                    color: QivletSettingsTheme.primaryText
                }
                VoiceRetentionPicker {
                    objectName: "petPreviewStatusPicker"
                    Layout.preferredWidth: 150
                    Accessible.name: "预览状态"
                    choices: editor.model.previewChoices
                    choiceNamePrefix: "previewStatus_"
                    currentIndex: editor.model.previewStatus
                    onActivated: index => editor.model.choosePreview(index)
                }
            }

            NimboBarAIPetOLED {
                objectName: "petPreview"
                Layout.fillWidth: true
                status: editor.model.previewStatus
                taskTitle: editor.model.previewTaskTitle
                progress: editor.model.previewProgress
                appearance: editor.model.appearance
                onTapped: editor.model.advancePreview()
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "外观模式"

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 10

            Repeater {
                model: editor.model.skins
                delegate: T.AbstractButton {
                    id: skinButton
                    required property var modelData
                    objectName: "petSkin_" + modelData.skin
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    topPadding: 12
                    bottomPadding: 12
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.title
                    Accessible.checked: modelData.selected
                    onClicked: editor.model.chooseSkin(modelData.skin)

                    background: Rectangle {
                        radius: 10
                        color: QivletSettingsTheme.controlFill
                        border.width: skinButton.modelData.selected ? 1.2 : 1
                        border.color: skinButton.modelData.selected
                                      ? QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.55)
                                      : QivletSettingsTheme.divider
                    }
                    contentItem: ColumnLayout {
                        spacing: 6
                        opacity: skinButton.down ? 0.7 : 1
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: skinButton.modelData.glyph
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(28)
                            color: QivletSettingsTheme.primaryText
                        }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: skinButton.modelData.title
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(11, Font.DemiBold)
                            color: QivletSettingsTheme.primaryText
                        }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.maximumWidth: skinButton.availableWidth
                            text: skinButton.modelData.caption
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: QivletUI.systemFont(10)
                            color: QivletSettingsTheme.tertiaryText
                        }
                    }
                }
            }
        }
    }

    QivletSettingsCard {
        objectName: "petGlyphCard"
        Layout.fillWidth: true
        visible: editor.model.showsCustomGlyphs
        sectionTitle: "自定义状态图标"

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            text: "为各 Agent 状态填写 emoji 或符号；留空则使用默认状态 emoji。"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }

        // The statuses never change, so a row, and its field with the focus, stays
        // while the rows' values follow the store.
        Repeater {
            model: editor.model.statuses
            delegate: ColumnLayout {
                id: glyphRow
                required property string modelData
                required property int index
                readonly property var row: editor.model.glyphRows[index]
                Layout.fillWidth: true
                spacing: 0

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        // At least 28 wide; a glyph of two emoji widens it rather than run under the title.
                        Text {
                            Layout.preferredWidth: Math.max(28, implicitWidth)
                            horizontalAlignment: Text.AlignHCenter
                            text: glyphRow.row.glyph
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(18)
                            color: QivletSettingsTheme.primaryText
                        }
                        Text {
                            text: glyphRow.row.title
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(12, Font.DemiBold)
                            color: QivletSettingsTheme.secondaryText
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: glyphRow.row.defaultEmoji
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(10)
                            color: QivletSettingsTheme.tertiaryText
                        }
                    }

                    TextField {
                        objectName: "petGlyphField_" + glyphRow.modelData
                        Layout.fillWidth: true
                        placeholderText: "自定义 emoji / 符号"
                        text: glyphRow.row.fieldText
                        selectByMouse: true
                        font: QivletUI.systemFont(13)
                        color: QivletSettingsTheme.primaryText
                        placeholderTextColor: QivletSettingsTheme.tertiaryText
                        selectionColor: QivletSettingsTheme.accentBlue
                        selectedTextColor: QivletSystemColors.white
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 5
                        bottomPadding: 5
                        background: Rectangle {
                            radius: 5
                            color: QivletSettingsTheme.cardBackground
                            border.width: 1
                            border.color: parent.activeFocus ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.divider
                        }
                        onTextEdited: editor.model.editGlyph(glyphRow.modelData, text)
                        onEditingFinished: editor.model.endGlyphEdit(glyphRow.modelData)
                    }
                }

                QivletSettingsCardDivider { visible: glyphRow.index < editor.model.statuses.length - 1 }
            }
        }
    }

    QivletSecondaryButton {
        objectName: "petAppearanceReset"
        text: "重置皮肤与图标"
        onClicked: editor.model.reset()
    }
}
