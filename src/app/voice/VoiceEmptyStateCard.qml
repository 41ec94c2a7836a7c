import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QivletConfigUI

// The card of an empty list: a title and a hint, 16 inside a dashed outline (1 point,
// drawn inside the edge, dash 5, gap 4, corner radius 14) without fill.
Item {
    id: card

    property string title
    property string message

    implicitWidth: texts.implicitWidth + 32
    implicitHeight: texts.implicitHeight + 32

    Shape {
        objectName: "dashedOutline"
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            id: outline
            // Half the line width in from the edge, so the whole line lies inside.
            readonly property real inset: 0.5
            readonly property real r: 14 - inset
            readonly property real w: card.width - inset
            readonly property real h: card.height - inset

            strokeWidth: 1
            strokeColor: QivletSettingsTheme.divider
            strokeStyle: ShapePath.DashLine
            // In units of the line width.
            dashPattern: [5, 4]
            fillColor: "transparent"
            startX: inset + r
            startY: inset

            PathLine { x: outline.w - outline.r; y: outline.inset }
            PathArc { x: outline.w; y: outline.inset + outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.w; y: outline.h - outline.r }
            PathArc { x: outline.w - outline.r; y: outline.h; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.inset + outline.r; y: outline.h }
            PathArc { x: outline.inset; y: outline.h - outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.inset; y: outline.inset + outline.r }
            PathArc { x: outline.inset + outline.r; y: outline.inset; radiusX: outline.r; radiusY: outline.r }
        }
    }

    ColumnLayout {
        id: texts
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Text {
            objectName: "emptyTitle"
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            font: QivletSettingsTheme.rowTitleFont
            color: QivletSettingsTheme.primaryText
        }
        Text {
            objectName: "emptyMessage"
            Layout.fillWidth: true
            text: card.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }
}
