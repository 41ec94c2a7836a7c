import QtQuick

// The capsule's activity meter: thirteen slim bars whose heights come from the
// capsule's model (a travelling wave, or still bars when motion is reduced).
// It shows activity, not the microphone level.
Item {
    id: meter

    // Thirteen heights in points; the middle one is the fixed bar.
    property var barHeights: []

    implicitWidth: 64
    implicitHeight: 24

    Row {
        anchors.centerIn: parent
        spacing: 3

        Repeater {
            model: 13

            Rectangle {
                required property int index
                readonly property bool middle: index === 6

                anchors.verticalCenter: parent.verticalCenter
                width: middle ? 2 : 3
                height: meter.barHeights.length > index ? meter.barHeights[index] : 8
                radius: width / 2
                color: middle ? "white" : Qt.rgba(1, 1, 1, 0.86)
            }
        }
    }
}
