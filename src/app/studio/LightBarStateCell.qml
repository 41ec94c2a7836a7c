import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// One state of the light-bar inspector's grid: the state's label over its mapped
// effect, tinted with the accent colour while it is the previewed state.
T.Button {
    id: cell
    QivletFocusRing { controlRadius: 10 }

    // {state, label, effect, effectTitle, isPreviewed}
    property var entry: ({})
    property bool isEmbedded: false
    readonly property bool previewed: entry.isPreviewed === true

    padding: 8
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: ColumnLayout {
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: cell.entry.label || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
            color: cell.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
        Text {
            Layout.fillWidth: true
            text: cell.entry.effectTitle || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: QivletUI.systemFont(10)
            color: QivletSystemColors.secondaryLabel
        }
    }

    background: Rectangle {
        radius: 10
        color: cell.previewed ? QivletUI.withOpacity(QivletSystemColors.accent, 0.14) : QivletSystemColors.controlBackground
        border.width: 1
        border.color: cell.previewed ? QivletSystemColors.accent : Qt.rgba(0, 0, 0, 0.08)
    }
}
