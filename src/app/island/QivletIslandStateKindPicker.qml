import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// A row of capsules, one per resting-state kind. The selection is the host's: the
// picker marks it (chevron, card-coloured capsule) and a press asks with picked(kind)
// for that kind, the selected one too.
RowLayout {
    id: picker

    // The selected kind's raw value.
    property string selection: "auto"
    signal picked(string kind)

    spacing: 6

    QivletIslandStateKindPickerModel {
        id: rules
    }

    Repeater {
        model: rules.options

        delegate: T.AbstractButton {
            id: button
            required property var modelData
            readonly property bool selected: modelData.kind === picker.selection

            objectName: "stateKind_" + modelData.kind
            implicitWidth: labelRow.implicitWidth + 24
            implicitHeight: labelRow.implicitHeight + 14
            onClicked: picker.picked(modelData.kind)

            background: Rectangle {
                radius: height / 2
                color: button.selected ? QivletSettingsTheme.cardBackground : QivletSettingsTheme.controlFill
            }

            contentItem: Item {
                RowLayout {
                    id: labelRow
                    anchors.centerIn: parent
                    spacing: 4

                    Text {
                        text: button.modelData.title
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(12, Font.DemiBold)
                        color: button.selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.secondaryText
                    }
                    QivletSymbol {
                        objectName: "stateKindChevron"
                        visible: button.selected
                        name: "chevron.down"
                        size: 8
                        font.weight: Font.Bold
                        color: QivletSettingsTheme.primaryText
                    }
                }
            }
        }
    }
}
