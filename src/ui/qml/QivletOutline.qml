import QtQuick
import QtQuick.Shapes
import QivletConfigUI

// The 1-point outline of a rounded rectangle, lying wholly inside the item: solid,
// or dashed 5 on, 4 off.
Item {
    id: outline

    property real radius: 0
    property color color: QivletUI.colorToken.border
    property bool dashed: false

    readonly property real clampedRadius: Math.max(0, Math.min(radius, width / 2, height / 2))

    Rectangle {
        visible: !outline.dashed
        anchors.fill: parent
        radius: outline.clampedRadius
        color: "transparent"
        border.width: 1
        border.color: outline.color
    }

    // Made only for a dashed outline.
    Loader {
        anchors.fill: parent
        active: outline.dashed
        sourceComponent: Shape {
            id: dashes

            // The path runs half a line inside the bounds, so the stroke stays inside.
            readonly property real x0: 0.5
            readonly property real y0: 0.5
            readonly property real x1: width - 0.5
            readonly property real y1: height - 0.5
            readonly property real r: Math.max(0, outline.clampedRadius - 0.5)

            ShapePath {
                strokeWidth: 1
                strokeColor: outline.color
                fillColor: "transparent"
                strokeStyle: ShapePath.DashLine
                dashPattern: [5, 4]
                dashOffset: 0
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: 10

                startX: dashes.x0 + dashes.r
                startY: dashes.y0
                PathLine { x: dashes.x1 - dashes.r; y: dashes.y0 }
                PathArc { x: dashes.x1; y: dashes.y0 + dashes.r; radiusX: dashes.r; radiusY: dashes.r }
                PathLine { x: dashes.x1; y: dashes.y1 - dashes.r }
                PathArc { x: dashes.x1 - dashes.r; y: dashes.y1; radiusX: dashes.r; radiusY: dashes.r }
                PathLine { x: dashes.x0 + dashes.r; y: dashes.y1 }
                PathArc { x: dashes.x0; y: dashes.y1 - dashes.r; radiusX: dashes.r; radiusY: dashes.r }
                PathLine { x: dashes.x0; y: dashes.y0 + dashes.r }
                PathArc { x: dashes.x0 + dashes.r; y: dashes.y0; radiusX: dashes.r; radiusY: dashes.r }
            }
        }
    }
}
