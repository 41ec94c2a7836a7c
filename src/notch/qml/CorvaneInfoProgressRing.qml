import QtQuick
import QtQuick.Shapes

// A progress ring: a faint track and over it the arc of the fraction, from the top
// clockwise with round ends, in a conical gradient of its colour. The stroke stays
// inside the ring's square. When the ring first comes on screen its arc grows in from
// nothing and fades in, once; later changes of the fraction are drawn at once.
Item {
    id: ring

    // The shared fraction (a CorvaneInfoProgress); none draws the track alone.
    property QtObject progress: null
    property color color: "white"
    property color trackColor: Qt.rgba(1, 1, 1, 0.25)
    property real thickness: 4
    property int appearanceDelay: 100
    property int appearanceDuration: 800
    // The control points of the appearance's cubic curve, as Easing.BezierSpline takes them.
    property var appearanceCurve: [0, 0.55, 0.45, 1, 1, 1]

    // Set once the appearance has begun; `loaded` is its way from 0 to 1.
    property bool isLoaded: false
    property real loaded: 0
    readonly property real target: progress ? Math.max(0, Math.min(1, progress.value)) : 0
    readonly property real arcFraction: target * loaded
    readonly property real arcOpacity: loaded
    readonly property bool onScreen: visible && Window.window !== null

    readonly property real centerX: width / 2
    readonly property real centerY: height / 2
    // The circle the stroke straddles.
    readonly property real radius: Math.max(0, Math.min(width, height) / 2 - thickness / 2)

    onOnScreenChanged: appear()
    Component.onCompleted: appear()
    function appear() {
        if (onScreen && !isLoaded) {
            isLoaded = true
            appearance.start()
        }
    }

    SequentialAnimation {
        id: appearance
        paused: running && !ring.onScreen
        PauseAnimation { duration: ring.appearanceDelay }
        NumberAnimation {
            target: ring
            property: "loaded"
            from: 0
            to: 1
            duration: ring.appearanceDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: ring.appearanceCurve
        }
    }

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4

        ShapePath {
            strokeColor: ring.trackColor
            strokeWidth: ring.thickness
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            PathAngleArc {
                centerX: ring.centerX
                centerY: ring.centerY
                radiusX: ring.radius
                radiusY: ring.radius
                startAngle: 0
                sweepAngle: 360
            }
        }
    }

    Shape {
        id: arc
        anchors.fill: parent
        visible: ring.arcFraction > 0 && ring.radius > 0
        opacity: ring.arcOpacity
        antialiasing: true
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4

        // The stroke of the arc as a filled outline: outer edge, round end, inner edge
        // back, round start.
        readonly property real sweep: Math.min(ring.arcFraction, 0.9999)
        readonly property real a0: -Math.PI / 2
        readonly property real a1: a0 + 2 * Math.PI * sweep
        readonly property real outer: ring.radius + ring.thickness / 2
        readonly property real inner: Math.max(0, ring.radius - ring.thickness / 2)
        readonly property real cap: ring.thickness / 2
        // The angle the round start reaches behind the top, as a fraction of a turn.
        readonly property real capTurn: ring.radius > 0 ? Math.min(0.25, cap / ring.radius / (2 * Math.PI)) : 0

        ShapePath {
            strokeColor: "transparent"
            strokeWidth: -1
            fillRule: ShapePath.WindingFill
            // Counter-clockwise from just behind the round start: the arc's end lies at
            // the lower positions, its start at the upper.
            fillGradient: ConicalGradient {
                centerX: ring.centerX
                centerY: ring.centerY
                angle: 90 + 360 * arc.capTurn
                GradientStop { position: 0; color: ring.color }
                GradientStop { position: Math.max(0, 1 - arc.capTurn - arc.sweep); color: ring.color }
                GradientStop { position: 1 - arc.capTurn; color: Qt.lighter(ring.color, 1.35) }
                GradientStop { position: 1; color: Qt.lighter(ring.color, 1.35) }
            }
            startX: ring.centerX + arc.outer * Math.cos(arc.a0)
            startY: ring.centerY + arc.outer * Math.sin(arc.a0)
            PathArc {
                x: ring.centerX + arc.outer * Math.cos(arc.a1)
                y: ring.centerY + arc.outer * Math.sin(arc.a1)
                radiusX: arc.outer
                radiusY: arc.outer
                useLargeArc: arc.sweep > 0.5
                direction: PathArc.Clockwise
            }
            PathArc {
                x: ring.centerX + arc.inner * Math.cos(arc.a1)
                y: ring.centerY + arc.inner * Math.sin(arc.a1)
                radiusX: arc.cap
                radiusY: arc.cap
                direction: PathArc.Clockwise
            }
            PathArc {
                x: ring.centerX + arc.inner * Math.cos(arc.a0)
                y: ring.centerY + arc.inner * Math.sin(arc.a0)
                radiusX: arc.inner
                radiusY: arc.inner
                useLargeArc: arc.sweep > 0.5
                direction: PathArc.Counterclockwise
            }
            PathArc {
                x: ring.centerX + arc.outer * Math.cos(arc.a0)
                y: ring.centerY + arc.outer * Math.sin(arc.a0)
                radiusX: arc.cap
                radiusY: arc.cap
                direction: PathArc.Clockwise
            }
        }
    }
}
