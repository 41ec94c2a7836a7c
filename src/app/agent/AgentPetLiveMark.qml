import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The assistant's pet: its glyph in a softly lit tile (a rounded square, or a circle)
// that breathes, bounces, blinks or works. Every frame is a pure function of the
// animation clock's time, so all marks of one period move in step and none keeps a
// timer. The glyph's shadow is rendered once and moves with the glyph. A tap pops the
// mark to 1.14 and back; `tapped` follows.
T.AbstractButton {
    id: mark

    property string glyph
    property color tint
    // An AgentPetLiveStyle raw value: "idleBreathe", "bounce", "blink" or "busy".
    property string markStyle: "idleBreathe"
    property real period: 1.4
    property real size: 56
    property real glyphSize: 28
    property real cornerRadius: 16
    property bool isCircle: false
    property real tapScale: 1.0
    signal tapped()

    readonly property agentPetFrame frame: AgentPetMotion.frameAt(markStyle, AnimationClock.seconds, period)
    readonly property real shapeRadius: isCircle ? size / 2 : cornerRadius

    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    Accessible.name: "设备管家 Pet"
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "点一下打个招呼"

    onClicked: {
        popBack.stop()
        tapSpring.spring = 5.0
        tapSpring.damping = 0.22
        mark.tapScale = 1.14
        popBack.restart()
        mark.tapped()
    }
    Behavior on tapScale {
        SpringAnimation { id: tapSpring; spring: 5.0; damping: 0.22; epsilon: 0.002 }
    }
    // 0.12 s after a tap the mark springs back, more softly.
    SequentialAnimation {
        id: popBack
        PauseAnimation { duration: 120 }
        ScriptAction {
            script: {
                tapSpring.spring = 3.2
                tapSpring.damping = 0.3
                mark.tapScale = 1.0
            }
        }
    }

    AnimationClockUser {}

    contentItem: Item {
        implicitWidth: mark.size
        implicitHeight: mark.size
        scale: mark.tapScale

        Shape {
            objectName: "petMarkBody"
            anchors.fill: parent

            AgentPetMarkPath {
                size: mark.size
                r: mark.shapeRadius
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: 0
                    x2: mark.size; y2: mark.size
                    GradientStop { position: 0; color: Qt.rgba(mark.tint.r, mark.tint.g, mark.tint.b, mark.frame.bodyLeadOpacity) }
                    GradientStop {
                        position: 0.5
                        color: Qt.rgba(QivletSettingsTheme.cardBackground.r, QivletSettingsTheme.cardBackground.g,
                                       QivletSettingsTheme.cardBackground.b, 0.92)
                    }
                    GradientStop { position: 1; color: Qt.rgba(mark.tint.r, mark.tint.g, mark.tint.b, mark.frame.bodyTrailOpacity) }
                }
            }
        }

        // The highlight, up and to the leading side, lifting with the phase.
        Shape {
            id: highlight
            readonly property real w: 0.55 * mark.size
            readonly property real h: 0.38 * mark.size
            width: w
            height: h
            x: (mark.size - w) / 2 - 0.12 * mark.size
            y: (mark.size - h) / 2 - 0.14 * mark.size - mark.frame.highlightLift

            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: highlight.w / 2; centerY: highlight.h / 2
                    focalX: centerX; focalY: centerY
                    centerRadius: 0.42 * mark.size
                    focalRadius: 0
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, mark.frame.highlightOpacity) }
                    GradientStop { position: 0.5; color: Qt.rgba(mark.tint.r, mark.tint.g, mark.tint.b, 0.06) }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathAngleArc {
                    centerX: highlight.w / 2; centerY: highlight.h / 2
                    radiusX: highlight.w / 2; radiusY: highlight.h / 2
                    startAngle: 0; sweepAngle: 360
                }
            }
        }

        // The rim, inside the tile as a clipped stroke would be.
        Shape {
            objectName: "petMarkRim"
            anchors.fill: parent

            AgentPetMarkPath {
                size: mark.size
                r: mark.shapeRadius
                inset: mark.frame.rimWidth / 2
                fillColor: "transparent"
                strokeWidth: mark.frame.rimWidth
                strokeColor: Qt.rgba(mark.tint.r, mark.tint.g, mark.tint.b, mark.frame.rimOpacity)
            }
        }

        Item {
            objectName: "petMarkGlyph"
            anchors.centerIn: parent
            width: glyphText.implicitWidth
            height: glyphText.implicitHeight
            scale: mark.frame.glyphScale
            rotation: mark.frame.glyphRotation
            opacity: mark.frame.glyphOpacity
            transform: Translate { y: mark.frame.glyphOffsetY }

            GlyphShadow {
                anchors.fill: glyphText
                anchors.margins: -reach
                text: glyphText.text
                font: glyphText.font
                radius: 5
                verticalOffset: 1
                color: mark.tint
                opacity: mark.frame.shadowOpacity
            }
            Text {
                id: glyphText
                text: mark.glyph
                textFormat: Text.PlainText
                font: QivletUI.systemFont(mark.glyphSize)
                color: mark.tint
            }
        }
    }
}
