import QtQuick
import QtQuick.Shapes

// The outline of a pet mark: a rounded square of `inset`-shrunk `size` with corner
// radius `r` (half the size makes it a circle).
ShapePath {
    id: outline

    property real size
    property real r
    property real inset: 0

    readonly property real lo: inset
    readonly property real hi: size - inset
    readonly property real rr: Math.max(0, Math.min(r - inset, (hi - lo) / 2))

    startX: lo + rr
    startY: lo
    PathLine { x: outline.hi - outline.rr; y: outline.lo }
    PathArc { x: outline.hi; y: outline.lo + outline.rr; radiusX: outline.rr; radiusY: outline.rr }
    PathLine { x: outline.hi; y: outline.hi - outline.rr }
    PathArc { x: outline.hi - outline.rr; y: outline.hi; radiusX: outline.rr; radiusY: outline.rr }
    PathLine { x: outline.lo + outline.rr; y: outline.hi }
    PathArc { x: outline.lo; y: outline.hi - outline.rr; radiusX: outline.rr; radiusY: outline.rr }
    PathLine { x: outline.lo; y: outline.lo + outline.rr }
    PathArc { x: outline.lo + outline.rr; y: outline.lo; radiusX: outline.rr; radiusY: outline.rr }
}
