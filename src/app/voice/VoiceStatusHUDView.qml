import QtQuick
import QtQuick.Controls
import QivletConfigUI

// The voice status panel's content: an indicator by kind, a title and a subtitle
// on a rounded window-coloured card.
Item {
    id: view

    // "recording", "processing", "success" or "warning".
    property string kind: "recording"
    property string title
    property string subtitle

    implicitWidth: 260
    implicitHeight: 58

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(QivletSystemColors.windowBackground.r, QivletSystemColors.windowBackground.g,
                       QivletSystemColors.windowBackground.b, 0.92)
        border.width: 1
        border.color: Qt.rgba(QivletSystemColors.label.r, QivletSystemColors.label.g, QivletSystemColors.label.b, 0.10)
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        Item {
            id: indicator
            objectName: "indicator"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24

            Rectangle {
                visible: view.kind === "recording"
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(QivletSystemColors.red.r, QivletSystemColors.red.g, QivletSystemColors.red.b, 0.16)
            }
            Rectangle {
                visible: view.kind === "recording"
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: QivletSystemColors.red
            }
            BusyIndicator {
                visible: view.kind === "processing"
                running: visible
                anchors.centerIn: parent
                width: 20
                height: 20
            }
            QivletSymbol {
                visible: view.kind === "success" || view.kind === "warning"
                anchors.centerIn: parent
                name: view.kind === "success" ? "checkmark.circle.fill" : "exclamationmark.circle.fill"
                size: 22
                color: view.kind === "success" ? QivletSystemColors.green : QivletSystemColors.orange
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - indicator.width - parent.spacing
            spacing: 2

            Text {
                objectName: "title"
                width: parent.width
                text: view.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: QivletSystemColors.label
            }
            Text {
                objectName: "subtitle"
                width: parent.width
                text: view.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                // A failure's cause may take two lines.
                maximumLineCount: 2
                font.pixelSize: 11
                color: QivletSystemColors.secondaryLabel
            }
        }
    }
}
