import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// A secondary action: a capsule of text background with a hairline border; pressed,
// the fill turns into a faint primary tint; disabled, the design system's disabled look.
T.Button {
    id: control

    // Optional system symbol before the text.
    property string symbol

    font: QivletUI.withWeight(QivletUI.font.subhead, Font.DemiBold)
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    contentItem: QivletButtonLabel {
        text: control.text
        symbol: control.symbol
        font: control.font
        color: control.enabled ? QivletSystemColors.label : QivletUI.colorToken.disabledLabel
    }

    background: Rectangle {
        radius: height / 2
        color: !control.enabled ? QivletUI.colorToken.disabledFill
             : control.down ? QivletUI.colorToken.hover : QivletUI.colorToken.control
    }

    QivletOutline {
        anchors.fill: parent
        z: 1
        radius: height / 2
    }
    QivletFocusRing { controlRadius: control.height / 2 }
}
