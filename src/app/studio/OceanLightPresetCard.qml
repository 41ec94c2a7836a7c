import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// One light preset of the inspector's grid: its colour swatches, name and number,
// tinted with the accent colour while selected.
T.Button {
    id: card
    QivletFocusRing { controlRadius: 10 }

    // {id, name, idText, colors, isSelected}
    property var preset: ({})
    property bool isEmbedded: false
    readonly property bool selected: preset.isSelected === true

    padding: 8
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: ColumnLayout {
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: card.preset.colors || []
                Rectangle {
                    required property color modelData
                    Layout.fillWidth: true
                    Layout.preferredHeight: 8
                    radius: 3
                    color: modelData
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.1)
                }
            }
        }
        Text {
            Layout.fillWidth: true
            text: card.preset.name || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
            color: card.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
        Text {
            Layout.fillWidth: true
            text: card.preset.idText || ""
            textFormat: Text.PlainText
            font: QivletUI.systemFont(10)
            color: QivletSystemColors.secondaryLabel
        }
    }

    background: Rectangle {
        radius: 10
        color: card.selected ? QivletUI.withOpacity(QivletSystemColors.accent, 0.14) : QivletSystemColors.controlBackground
        border.width: 1
        border.color: card.selected ? QivletSystemColors.accent : Qt.rgba(0, 0, 0, 0.08)
    }
}
