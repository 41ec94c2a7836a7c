import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A titled group in a normal panel: the title in subhead semibold, 10 points above
// the content.
T.GroupBox {
    id: control

    Layout.fillWidth: true
    padding: QivletUI.spacing.panel
    topPadding: padding + (title.length > 0 ? implicitLabelHeight + 10 : 0)
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding,
                            implicitLabelWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)

    label: Text {
        x: control.leftPadding
        y: control.padding
        width: control.availableWidth
        visible: control.title.length > 0
        text: control.title
        font: QivletUI.withWeight(QivletUI.font.subhead, Font.DemiBold)
        color: QivletSystemColors.label
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: QivletUI.radius.medium
        color: QivletUI.colorToken.control
    }

    readonly property Item border: QivletOutline {
        parent: control
        anchors.fill: parent
        z: 1
        radius: QivletUI.radius.medium
    }
}
