import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A horizontal slider of an inspector card: a thin track filled up to the value in
// the accent colour and a round knob. moved() reports each value while dragged.
T.Slider {
    id: slider
    QivletFocusRing { controlRadius: 4 }

    Layout.fillWidth: true
    implicitWidth: 120
    implicitHeight: 20

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: QivletUI.withOpacity(QivletSystemColors.label, 0.12)
        }
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: QivletSettingsTheme.accentBlue
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 18
        height: 18
        radius: 9
        color: QivletSystemColors.white
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.18)
    }
}
