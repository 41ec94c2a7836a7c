import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// A small up-down stepper between `from` and `to`; each half moves the value by one.
Rectangle {
    id: stepper

    property int value: 1
    property int from: 1
    property int to: 255

    signal valueModified(int value)

    implicitWidth: 16
    implicitHeight: 22
    radius: 5
    color: QivletUI.colorToken.control
    border.width: 1
    border.color: QivletUI.withOpacity(QivletSystemColors.label, 0.14)

    Column {
        anchors.fill: parent
        Repeater {
            model: [{ name: "chevron.up", step: 1, obj: "stepUp" }, { name: "chevron.down", step: -1, obj: "stepDown" }]
            delegate: T.AbstractButton {
                id: button
                required property var modelData
                objectName: modelData.obj
                QivletFocusRing { controlRadius: 4; outset: 0 }
                width: stepper.width
                height: stepper.height / 2
                enabled: modelData.step > 0 ? stepper.value < stepper.to : stepper.value > stepper.from
                autoRepeat: true
                onClicked: stepper.valueModified(Math.max(stepper.from, Math.min(stepper.to, stepper.value + modelData.step)))
                contentItem: QivletSymbol {
                    name: button.modelData.name
                    size: 8
                    opacity: button.enabled ? 1 : 0.35
                    color: QivletSystemColors.label
                }
                background: Rectangle {
                    radius: 4
                    color: button.down ? QivletUI.colorToken.hover : "transparent"
                }
            }
        }
    }
}
