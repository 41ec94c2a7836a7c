import QtQuick

// The purple stage of the island previews: a rounded rectangle filled with the
// stage's gradient from the leading to the trailing edge.
Rectangle {
    property real cornerRadius: 18

    radius: cornerRadius
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: Qt.rgba(0.28, 0.12, 0.42, 1) }
        GradientStop { position: 0.5; color: Qt.rgba(0.55, 0.22, 0.58, 1) }
        GradientStop { position: 1.0; color: Qt.rgba(0.72, 0.32, 0.62, 1) }
    }
}
