import QtQuick
import QivletConfig
import QivletConfigUI

// One key of the island's key pad drawn as a key cap: symbol, title and a one-line
// subtitle on a dark face, outlined in the key's tint while it stands out. Pressed,
// it sinks: scale 0.96 and 1 point down, easing out over 0.12 s.
Item {
    id: cap

    property nimboBarCommandKey key
    property bool emphasized: false
    readonly property bool pressed: press.pressed

    signal clicked()

    implicitWidth: 64
    implicitHeight: 64

    Accessible.role: Accessible.Button
    Accessible.name: cap.key.title
    Accessible.onPressAction: cap.clicked()

    MouseArea {
        id: press
        anchors.fill: parent
        onClicked: cap.clicked()
    }

    Item {
        objectName: "keycapBody"
        anchors.fill: parent
        scale: cap.pressed ? 0.96 : 1
        transform: Translate {
            y: cap.pressed ? 1 : 0
            Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

        Rectangle {
            objectName: "keycapShadow"
            x: 0
            y: 1
            width: parent.width
            height: parent.height
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.45)
        }
        Rectangle {
            objectName: "keycapFace"
            anchors.fill: parent
            radius: 8
            gradient: Gradient {
                GradientStop { position: 0; color: QivletUI.withOpacity(NimboBarChassisTheme.keyFace, cap.emphasized ? 1 : 0.95) }
                GradientStop { position: 1; color: NimboBarChassisTheme.keyFacePressed }
            }
            border.width: cap.emphasized ? 1.2 : 1
            border.color: cap.emphasized ? QivletUI.withOpacity(cap.key.tint, 0.55) : Qt.rgba(1, 1, 1, 0.1)
        }
        Rectangle {
            objectName: "keycapHighlight"
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 10
            height: 1.5
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.14)
        }

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 5

            QivletSymbol {
                objectName: "keycapSymbol"
                anchors.horizontalCenter: parent.horizontalCenter
                name: cap.key.systemName
                size: 15
                font.weight: Font.DemiBold
                color: cap.key.tint
            }
            Text {
                objectName: "keycapTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: cap.key.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: QivletUI.systemFont(10, Font.Bold)
                color: Qt.rgba(1, 1, 1, 0.9)
            }
            Text {
                objectName: "keycapSubtitle"
                width: parent.width
                leftPadding: 4
                rightPadding: 4
                horizontalAlignment: Text.AlignHCenter
                text: cap.key.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: QivletUI.systemFont(8, Font.Medium)
                color: Qt.rgba(1, 1, 1, 0.4)
            }
        }
    }
}
