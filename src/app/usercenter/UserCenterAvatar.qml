import QtQuick
import QtQuick.Shapes
import QivletConfigUI

// The account's disc: a purple-to-blue gradient from the top-leading corner with
// the initial centred on it in white, 0.38 of the diameter. The caller picks the
// initial; an empty one leaves the disc alone.
Item {
    id: avatar

    property string initial
    property real size: 60

    implicitWidth: size
    implicitHeight: size

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: avatar.size; y2: avatar.size
                GradientStop { position: 0; color: QivletUI.withOpacity(QivletSystemColors.purple, 0.85) }
                GradientStop { position: 1; color: QivletSettingsTheme.accentBlue }
            }
            PathAngleArc {
                centerX: avatar.size / 2; centerY: avatar.size / 2
                radiusX: avatar.size / 2; radiusY: avatar.size / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }

    Text {
        objectName: "avatarInitial"
        anchors.centerIn: parent
        text: avatar.initial
        textFormat: Text.PlainText
        font: QivletUI.systemFont(Math.round(avatar.size * 0.38), Font.DemiBold)
        color: QivletSystemColors.white
    }
}
