import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI
import NimboBar

// The one-line strip at the foot of the island keyboard: the link, a focus timer
// button, the battery while connected and the lever once it is known.
Item {
    id: strip

    property NimboBarState islandState: null
    property NimboBarFocusTimerStore focusTimer: NimboBarFocusTimerStore

    implicitWidth: 300
    implicitHeight: row.implicitHeight + 16

    NimboBarMagneticBaseStatusModel {
        id: rules
        state: strip.islandState
        focusTimer: strip.focusTimer
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        Rectangle {
            objectName: "linkDot"
            Layout.preferredWidth: 6
            Layout.preferredHeight: 6
            radius: 3
            color: rules.linkDotColor
        }
        Text {
            objectName: "linkText"
            text: rules.linkText
            textFormat: Text.PlainText
            font: QivletUI.systemFont(10, Font.Medium)
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
        }
        Item {
            objectName: "focusButton"
            Layout.preferredWidth: focusLabel.implicitWidth
            Layout.preferredHeight: focusLabel.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: rules.focusTitle
            Accessible.onPressAction: rules.toggleFocus()

            Row {
                id: focusLabel
                spacing: 4
                QivletSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "timer"
                    size: 10
                    color: rules.focusColor
                }
                Text {
                    objectName: "focusTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: rules.focusTitle
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(10, Font.Medium)
                    color: rules.focusColor
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: rules.toggleFocus()
            }
        }
        Row {
            objectName: "batteryLabel"
            visible: rules.showsBattery
            spacing: 4
            QivletSymbol {
                objectName: "batterySymbol"
                anchors.verticalCenter: parent.verticalCenter
                name: "battery.75percent"
                size: 10
                color: Qt.rgba(1, 1, 1, 0.45)
            }
            Text {
                objectName: "batteryText"
                anchors.verticalCenter: parent.verticalCenter
                text: rules.batteryText
                textFormat: Text.PlainText
                font: QivletUI.systemFont(10, Font.Medium)
                color: Qt.rgba(1, 1, 1, 0.45)
            }
        }
        Rectangle {
            objectName: "leverChip"
            visible: rules.showsLever
            Layout.preferredWidth: leverText.implicitWidth + 16
            Layout.preferredHeight: leverText.implicitHeight + 6
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.08)
            Text {
                id: leverText
                objectName: "leverText"
                anchors.centerIn: parent
                text: rules.leverText
                textFormat: Text.PlainText
                font: QivletUI.systemFont(10, Font.Medium)
                color: Qt.rgba(1, 1, 1, 0.55)
            }
        }
    }
}
