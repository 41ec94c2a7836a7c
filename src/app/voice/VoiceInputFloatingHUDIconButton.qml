import QtQuick
import QivletConfigUI

// One round button of the voice capsule: a system symbol in a 28-point circle,
// black on white when filled, else white on faint white.
Item {
    id: button

    property string systemImage
    property bool filled: false

    signal clicked()

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.filled ? "white" : Qt.rgba(1, 1, 1, 0.16)
        opacity: area.pressed ? 0.7 : 1
    }

    QivletSymbol {
        anchors.centerIn: parent
        name: button.systemImage
        size: 13
        font.bold: true
        color: button.filled ? "black" : "white"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
