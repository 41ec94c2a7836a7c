import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The card of one key cap on the key pad settings page: whether it is shown, its
// role, title, symbol and colour, outlined while selected. A tap anywhere on it
// selects it: a control's edit selects it in the model, and the handler, on an item
// around the card so that it covers the section title too, takes the other taps.
Item {
    id: card

    // The page's QivletKeyPadSettingsPaneModel and this cap's card of its `slots`.
    property QtObject paneModel: null
    property var slot: ({})

    readonly property string slotID: slot.id ?? ""

    objectName: "keyPadSlotCard_" + slotID
    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    TapHandler {
        onTapped: if (card.paneModel) card.paneModel.select(card.slotID)
    }

    QivletSettingsCard {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        sectionTitle: card.slot.sectionTitle ?? ""

        Item {
            Layout.fillWidth: true
            implicitWidth: rows.implicitWidth
            implicitHeight: rows.implicitHeight

            ColumnLayout {
                id: rows
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 12

                QivletSettingsToggleRow {
                    objectName: "keyShownRow_" + card.slotID
                    title: "显示此键"
                    subtitle: card.slot.subtitle ?? ""
                    isOn: card.slot.isEnabled === true
                    onToggled: value => card.paneModel.setShown(card.slotID, value)
                }

                QivletSettingsCardDivider {}

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18

                    RowTitle { text: "角色" }
                    Item { Layout.fillWidth: true }
                    VoiceRetentionPicker {
                        objectName: "keyRolePicker_" + card.slotID
                        implicitWidth: 120
                        choices: card.paneModel ? card.paneModel.roleChoices : []
                        choiceNamePrefix: "keyRoleChoice_" + card.slotID + "_"
                        currentIndex: card.slot.roleIndex ?? -1
                        onActivated: index => card.paneModel.chooseRole(card.slotID, card.paneModel.roleChoices[index].value)
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18

                    RowTitle { text: "标题" }
                    Item { Layout.fillWidth: true }
                    VoiceEditorField {
                        objectName: "keyTitleField_" + card.slotID
                        Layout.fillWidth: true
                        Layout.maximumWidth: 180
                        placeholderText: "标题"
                        text: card.slot.fieldText ?? ""
                        onTextEdited: card.paneModel.editTitle(card.slotID, text)
                        onActiveFocusChanged: card.paneModel.setTitleEditing(card.slotID, activeFocus)
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    spacing: 8

                    RowTitle { text: "图标" }
                    GridLayout {
                        id: symbols
                        Layout.fillWidth: true
                        columns: card.paneModel ? card.paneModel.symbolGridColumns(width) : 1
                        columnSpacing: 8
                        rowSpacing: 8

                        Repeater {
                            model: card.paneModel ? card.paneModel.presetIcons : []

                            delegate: Item {
                                id: cell
                                required property string modelData
                                required property int index
                                readonly property bool selected: index === card.slot.symbolIndex
                                Layout.fillWidth: true
                                Layout.minimumWidth: 36
                                implicitHeight: 36

                                T.AbstractButton {
                                    objectName: "keySymbol_" + card.slotID + "_" + cell.modelData
                                    anchors.centerIn: parent
                                    width: 36
                                    height: 36
                                    onClicked: card.paneModel.chooseSymbol(card.slotID, cell.modelData)
                                    background: Rectangle {
                                        radius: 8
                                        color: cell.selected ? Qt.rgba(QivletSettingsTheme.accentBlue.r, QivletSettingsTheme.accentBlue.g,
                                                                       QivletSettingsTheme.accentBlue.b, 0.85)
                                                             : QivletSettingsTheme.controlFill
                                    }
                                    contentItem: QivletSymbol {
                                        name: cell.modelData
                                        size: 13
                                        font.weight: Font.DemiBold
                                        color: cell.selected ? QivletSystemColors.white : QivletSettingsTheme.secondaryText
                                    }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.bottomMargin: 8
                    spacing: 8

                    RowTitle { text: "颜色" }
                    Row {
                        spacing: 8

                        Repeater {
                            model: card.paneModel ? card.paneModel.presetColors : []

                            delegate: T.AbstractButton {
                                id: swatch
                                required property var modelData
                                required property int index
                                readonly property bool selected: index === card.slot.colorIndex
                                objectName: "keyColor_" + card.slotID + "_" + modelData.hex
                                width: 22
                                height: 22
                                hoverEnabled: true
                                ToolTip.visible: hovered
                                ToolTip.delay: 600
                                ToolTip.text: modelData.title
                                onClicked: card.paneModel.chooseColor(card.slotID, modelData.hex)
                                background: Rectangle {
                                    radius: width / 2
                                    color: swatch.modelData.color
                                    border.width: swatch.selected ? 2 : 1
                                    border.color: swatch.selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.divider
                                }
                            }
                        }
                    }
                }
            }

            // The selection's outline over the card's content.
            Rectangle {
                objectName: "keyPadSlotOutline_" + card.slotID
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: card.slot.selected === true ? Qt.rgba(QivletSettingsTheme.accentBlue.r, QivletSettingsTheme.accentBlue.g,
                                                                   QivletSettingsTheme.accentBlue.b, 0.5) : "transparent"
            }
        }
    }

    component RowTitle: Text {
        textFormat: Text.PlainText
        font: QivletSettingsTheme.rowTitleFont
        color: QivletSettingsTheme.primaryText
    }
}
