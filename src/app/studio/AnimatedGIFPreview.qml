import QtQuick
import QtQuick.Shapes

// The preview's picture, at exactly the size its host gives it: an animated GIF
// plays, a still image stays. Its corners are rounded by corner pieces in the colour
// of what lies behind it, so no layer sits over the animation. The file is read
// when the source is set, with no cache, so a file replaced on disk shows when the
// preview is made again.
Item {
    id: preview

    // The picture's file; empty for none (the preview then shows nothing).
    property url source
    // The colour of what lies behind the picture.
    property color cornerColor: "black"
    readonly property real cornerRadius: 12

    AnimatedImage {
        objectName: "animatedGIFImage"
        anchors.fill: parent
        source: preview.source
        cache: false
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    // The band between the frame and its rounded outline, filled.
    Shape {
        anchors.fill: parent
        visible: preview.width > 2 * preview.cornerRadius && preview.height > 2 * preview.cornerRadius
        ShapePath {
            fillColor: preview.cornerColor
            fillRule: ShapePath.OddEvenFill
            strokeWidth: -1
            startX: 0
            startY: 0
            PathLine { x: preview.width; y: 0 }
            PathLine { x: preview.width; y: preview.height }
            PathLine { x: 0; y: preview.height }
            PathLine { x: 0; y: 0 }
            PathMove { x: preview.cornerRadius; y: 0 }
            PathLine { x: preview.width - preview.cornerRadius; y: 0 }
            PathArc { x: preview.width; y: preview.cornerRadius; radiusX: preview.cornerRadius; radiusY: preview.cornerRadius }
            PathLine { x: preview.width; y: preview.height - preview.cornerRadius }
            PathArc { x: preview.width - preview.cornerRadius; y: preview.height; radiusX: preview.cornerRadius; radiusY: preview.cornerRadius }
            PathLine { x: preview.cornerRadius; y: preview.height }
            PathArc { x: 0; y: preview.height - preview.cornerRadius; radiusX: preview.cornerRadius; radiusY: preview.cornerRadius }
            PathLine { x: 0; y: preview.cornerRadius }
            PathArc { x: preview.cornerRadius; y: 0; radiusX: preview.cornerRadius; radiusY: preview.cornerRadius }
        }
    }
}
