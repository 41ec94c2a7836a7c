import QtQuick

// A pressable part of the drawn keyboard: its content shrinks about its centre
// while pressed and springs back. `plain` turns the press effect off (light bar
// and display).
Item {
    id: button

    property bool plain: false
    // The scale of the pressed content (the canvas layout's pressedScale).
    property real pressedScale: 1
    readonly property bool pressed: mouse.pressed
    default property alias content: label.data
    signal clicked()

    Item {
        id: label
        anchors.fill: parent
        transformOrigin: Item.Center
        scale: button.pressed && !button.plain ? button.pressedScale : 1
        Behavior on scale {
            // Response 0.12 s, damping fraction 0.65: a short overshoot as it settles.
            NumberAnimation { duration: 120; easing.type: Easing.OutBack; easing.overshoot: 1.1 }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
