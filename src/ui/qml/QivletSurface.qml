import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// A rounded surface behind its content: the control background at 0.72 with a
// hairline border laid over the content.
T.Pane {
    id: control

    property real radius: QivletUI.radius.large

    padding: 0
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)

    background: Rectangle {
        radius: control.radius
        color: QivletUI.withOpacity(QivletSystemColors.controlBackground, 0.72)
    }

    readonly property Item border: QivletOutline {
        parent: control
        anchors.fill: parent
        z: 1
        radius: control.radius
    }
}
