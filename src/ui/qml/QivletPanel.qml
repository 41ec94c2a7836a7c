import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A panel for pane content: takes the full width a layout offers and keeps its
// content at the leading edge. A remark panel has a lighter fill, a dashed, stronger
// border and 2 points less padding.
T.Pane {
    id: control

    property bool isRemark: false

    Layout.fillWidth: true
    padding: isRemark ? 12 : QivletUI.spacing.panel
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)

    background: Rectangle {
        radius: QivletUI.radius.medium
        color: QivletUI.withOpacity(QivletSystemColors.textBackground, control.isRemark ? 0.72 * 0.62 : 0.72)
    }

    readonly property Item border: QivletOutline {
        parent: control
        anchors.fill: parent
        z: 1
        radius: QivletUI.radius.medium
        dashed: control.isRemark
        color: control.isRemark ? QivletUI.colorToken.borderStrong : QivletUI.colorToken.border
    }
}
